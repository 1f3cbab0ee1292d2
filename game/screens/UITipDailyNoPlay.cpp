/*
 * Handles the reminder's two buttons and decides when a home visit calls for it. Both delayed
 * steps go through AfterSeconds, which waits on another component's routine and then acts on the
 * controller.
 */
#include "game/screens/UITipDailyNoPlay.h"

#include "engine/platform/LocalClock.h"
#include "game/audio/Speaker.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/UIControl.h"

namespace {
// The step is a plain function pointer, so it cannot capture the dialog. The controller is read
// after the wait, and if it is gone by then the step is dropped.
engine::Routine AfterSeconds(float seconds, void (*step)(UIControl*)) {
  co_await engine::Seconds(seconds);
  if (UIControl* control = UIControl::gUIControl) step(control);
}
}  // namespace

bool UITipDailyNoPlay::OnUIEvent(std::string_view name) {
  if (name == "Play") {
    Play();
  } else if (name == "DoClose") {
    DoClose();
  } else {
    return false;
  }
  return true;
}

void UITipDailyNoPlay::Play() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  Close(true);
  // This dialog is destroyed when its close ends, which may come first: the controller owns the wait.
  if (UIControl* control = UIControl::gUIControl) {
    control->StartRoutine(AfterSeconds(kPlayDelay, [](UIControl* c) { c->RunHomeDailyTask(); }));
  }
}

void UITipDailyNoPlay::DoClose() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  Close(true);
}

void UITipDailyNoPlay::CountHomeVisit(engine::Component* owner) {
  DataGameUser* user = DataGameUser::Instance();
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  // Checked before counting, so a call without an owner leaves the visit uncounted.
  if (!user || !daily || !owner) return;
  user->SetEnterHomeTimes(1);
  const engine::LocalDateTime today = engine::LocalClock::Shared().Now();
  // The count is read after this visit was added: 2 passes, while 1, 3 and later visits stop here.
  if (user->GetEnterHomeTimes() != 2 || daily->GetStateByDateTime(today.month, today.day) == 1) return;
  owner->StartRoutine(AfterSeconds(kReminderDelay, [](UIControl* c) { c->ShowTipDailyNoPlay(); }));
}
