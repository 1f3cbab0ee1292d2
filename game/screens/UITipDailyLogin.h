// The daily login gift: seven day cells with the collected ones marked, the gift's pulse and the hints
// of today's streak day (booked by the home screen with the login day; the dialog shows them). Shown by the
// home screen on the first visit of a new day (through the screen controller, which passes the streak day).
// An ordinary dialog held by the screen controller. Main thread.
#pragma once

#include <array>

#include "engine/routine/Routine.h"
#include "engine/scene/Tween.h"
#include "game/ui/UIDialog.h"

class UITipDailyLogin : public UIDialog {
  ENGINE_COMPONENT(UITipDailyLogin, "UITipDailyLogin")

 public:
  static constexpr float kPulseHold = 3.0f;
  static constexpr float kMarkDelay = 0.5f;

  std::array<engine::Ref<engine::Node>, 7> mGot;
  engine::Ref<engine::Tween> mGiftAnim;
  engine::Ref<engine::Node> mGiftHintText;
  engine::Ref<engine::Node> mOkBtn;
  int mDate = 0;

  void SetDate(int date);

  void Bind(engine::FieldBinder& binder) override;
  void Start() override;

 protected:
  void AfterShow() override;

 private:
  engine::Routine PulseRoutine();
};
