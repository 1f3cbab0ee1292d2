// The reminder of an unplayed daily challenge: Play closes it and, a quarter second later, runs the home
// screen's Daily action; the close button and the back key only close it. A float dialog made from
// "Prefabs/UITipDailyNoPlay" by UIControl::ShowTipDailyNoPlay and destroyed when its close ends, so the
// delayed step runs on the screen controller. Main thread.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "game/ui/UIFloatDialog.h"

class UITipDailyNoPlay : public UIFloatDialog {
  ENGINE_COMPONENT(UITipDailyNoPlay, "UITipDailyNoPlay")

 public:
  static constexpr float kPlayDelay = 0.25f;
  static constexpr float kReminderDelay = 1.1f;

  void Play();
  void DoClose() override;

  // For the home screen's before-show, after it has seen that this is not the first visit of the day:
  // counts the visit and, when it is exactly the second and today's challenge is not won, shows the
  // reminder 1.1 s later on a routine of `owner`.
  static void CountHomeVisit(engine::Component* owner);

 protected:
  bool OnUIEvent(std::string_view name) override;
};
