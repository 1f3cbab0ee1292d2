/*
 * Connects five star toggles to a delayed rating. A toggle switched on goes through its Star
 * handler to StarMark, which starts a routine that waits, reports the stars to RateController and
 * closes the dialog. BeforeShow binds the toggles if needed and clears them, and BeforeClose
 * records the rated flag.
 */
#include "services/ads/UITipRate.h"

#include "services/ads/RateController.h"

namespace VantorSDK {
namespace {

engine::Routine MarkAfterDelay(engine::Ref<UITipRate> dialog, int stars) {
  co_await engine::Seconds(0.05);
  // The dialog may be destroyed during the wait, so the Ref is tested before use, and again after
  // Rate has run.
  if (!dialog) co_return;
  if (RateController* rate = RateController::Instance()) rate->Rate(stars);
  if (dialog && dialog->state() != UIDialog::WILL_CLOSE) dialog->Close();
}

}  // namespace

void UITipRate::Bind(engine::FieldBinder& binder) {
  binder.Nodes("mStars", mStars);
}

bool UITipRate::OnUIEvent(std::string_view name) {
  if (name == "OnCloseClick") {
    OnCloseClick();
    return true;
  }
  return false;
}

void UITipRate::Init() {
  // With a count other than five nothing is bound and init stays false, so the next BeforeShow
  // tries again.
  if (mStars.size() != 5) return;
  using Handler = void (UITipRate::*)(bool);
  static constexpr Handler kHandlers[5] = {&UITipRate::StarOne, &UITipRate::StarTow, &UITipRate::StarThree,
                                           &UITipRate::StarFour, &UITipRate::StarFive};
  engine::Ref<UITipRate> self(this);
  for (size_t i = 0; i < 5; ++i) {
    engine::Node* star = mStars[i].get();
    if (!star || !star->toggle) continue;
    // Index i stands for i + 1 stars: index 2 takes StarThree, which marks 3.
    Handler handler = kHandlers[i];
    star->toggle->onValueChanged = [self, handler](bool isOn) {
      if (self) (self.get()->*handler)(isOn);
    };
  }
  init = true;
}

void UITipRate::Star() {
  init = false;
  Init();
}

void UITipRate::OnCloseClick() {
  if (state() != WILL_CLOSE) Close();
}

void UITipRate::StarOne(bool isOn) {
  // Only switching on rates; the clearing in BeforeShow sets false and so starts no rating.
  if (isOn) StarMark(1);
}
void UITipRate::StarTow(bool isOn) {
  if (isOn) StarMark(2);
}
void UITipRate::StarThree(bool isOn) {
  if (isOn) StarMark(3);
}
void UITipRate::StarFour(bool isOn) {
  if (isOn) StarMark(4);
}
void UITipRate::StarFive(bool isOn) {
  if (isOn) StarMark(5);
}

void UITipRate::StarMark(int stars) {
  StartRoutine(MarkAfterDelay(engine::Ref<UITipRate>(this), stars));
}

void UITipRate::BeforeShow() {
  if (!init) Init();
  for (auto& star : mStars) {
    if (star && star->toggle) star->toggle->isOn = false;
  }
}

void UITipRate::BeforeClose() {
  if (RateController* rate = RateController::Instance()) rate->SetIsRated(true);
}

}  // namespace VantorSDK
