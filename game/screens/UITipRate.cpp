#include "game/screens/UITipRate.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "game/port/ServicesPort.h"
#include "game/screens/ScreenHelpers.h"

void UITipRate::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Nodes("mStars", mStars);
}

void UITipRate::Awake() {
  UIDialog::Awake();
  init = false;
  Init();
}

void UITipRate::Init() {
  // With any other number of stars nothing is hooked and init stays false, so BeforeShow tries
  // again at the next show.
  if (mStars.size() != 5) return;
  const std::function<void(bool)> handlers[5] = {
      [this](bool on) { StarOne(on); }, [this](bool on) { StarTow(on); }, [this](bool on) { StarThree(on); },
      [this](bool on) { StarFour(on); }, [this](bool on) { StarFive(on); }};
  for (size_t i = 0; i < 5; ++i) {
    engine::Node* star = mStars[i].get();
    if (!star || !star->toggle) continue;
    screens::BindToggleGraphic(star);
    star->toggle->onValueChanged = handlers[i];
  }
  init = true;
}

void UITipRate::BeforeShow() {
  if (!init) Init();
  for (auto& star : mStars) screens::SetToggleQuietly(star.get(), false);
}

void UITipRate::StarOne(bool ison) {
  if (ison) StarMark(1);
}
void UITipRate::StarTow(bool ison) {
  if (ison) StarMark(2);
}
void UITipRate::StarThree(bool ison) {
  if (ison) StarMark(3);
}
void UITipRate::StarFour(bool ison) {
  if (ison) StarMark(4);
}
void UITipRate::StarFive(bool ison) {
  if (ison) StarMark(5);
}

// For num 3 the toggles at positions 0, 1 and 2 go on, and 3 and 4 go off. They are set through
// the quiet helper because a change that reached the star handlers would start StarMark again.
void UITipRate::StarMark(int num) {
  engine::Log::Info("Starnum: " + std::to_string(num));
  screens::PlayClick();
  // The stars up to the chosen one light up while the dialog waits.
  for (size_t i = 0; i < mStars.size(); ++i)
    screens::SetToggleQuietly(mStars[i].get(), static_cast<int>(i) < num);
  StartRoutine(RateLater(num));
}

engine::Routine UITipRate::RateLater(int num) {
  co_await engine::Seconds(kRateDelay);
  Close(true);
  ServicesPort::Get().Rate(num);
  RunCallback();
}

void UITipRate::CloseDialog() {
  Close(true);
  ServicesPort::Get().SetIsRated(true);
  RunCallback();
}

void UITipRate::DoClose() {
  if (!IsShow() || IsClosing()) return;
  CloseDialog();
}

void UITipRate::RunCallback() {
  if (onClickCallback) {
    // The copy keeps the function alive while it runs, even if the callback sets a new one through
    // SetClickCallback.
    auto cb = onClickCallback;
    cb();
  }
}

bool UITipRate::OnUIEvent(std::string_view name) {
  if (name != "CloseDialog") return false;
  CloseDialog();
  return true;
}
