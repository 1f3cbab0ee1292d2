/*
 * Shows the streak in two steps: SetDate marks the days before today, then AfterShow starts a
 * routine that pulses the gift and marks today's cell at the end. SetDate must therefore run
 * before AfterShow reads mDate.
 */
#include "game/screens/UITipDailyLogin.h"

#include "engine/scene/FieldBinder.h"
#include "game/progress/DailyLoginGift.h"
#include "game/screens/ScreenHelpers.h"

void UITipDailyLogin::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  std::vector<engine::Ref<engine::Node>> marks;
  b.Nodes("mGot", marks);
  // Copies at most seven marks; with fewer on the template the remaining cells stay unset.
  for (size_t i = 0; i < marks.size() && i < mGot.size(); ++i) mGot[i] = marks[i];
  b.Component("mGiftAnim", mGiftAnim);
  b.Node("mGiftHintText", mGiftHintText);
  b.Node("mOkBtn", mOkBtn);
}

void UITipDailyLogin::Start() {
  if (engine::Node* ok = mOkBtn.get(); ok && ok->button) {
    ok->button->onClick = [this] {
      screens::PlayClick();
      Close(true);
    };
  }
}

void UITipDailyLogin::SetDate(int date) {
  mDate = date;
  for (auto& mark : mGot) screens::SetShown(mark, false);
  // For date 3 this marks days 1 and 2, and day 3 waits for the pulse. Above 7 all seven cells are
  // marked here.
  for (int day = 1; day < date && day <= 7; ++day) screens::SetShown(mGot[day - 1], true);
}

void UITipDailyLogin::AfterShow() {
  // The day's hints were booked with the login day; the dialog only shows them.
  if (std::optional<int> hints = DailyLoginGift::HintsForDay(mDate))
    screens::SetText(mGiftHintText, DailyLoginGift::Caption(*hints));
  StartRoutine(PulseRoutine());
}

engine::Routine UITipDailyLogin::PulseRoutine() {
  if (engine::Tween* pulse = mGiftAnim.get()) pulse->PlayForward();
  co_await engine::Seconds(kPulseHold);
  // Fetched again after the wait instead of keeping the pointer across it.
  if (engine::Tween* pulse = mGiftAnim.get()) pulse->PlayReverse();
  co_await engine::Seconds(kMarkDelay);
  if (mDate >= 1 && mDate <= 7) screens::SetShown(mGot[mDate - 1], true);
}
