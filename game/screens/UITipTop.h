// The mode-opened banner: "<mode>! Open Up!" with a Play (or OK) button; it closes itself two seconds
// after it is shown and ignores the back key. The win flow sets its text when a win opens a mode. An
// ordinary dialog held by the screen controller. Main thread.
#pragma once

#include "engine/routine/Routine.h"
#include "game/ui/UIDialog.h"

class UITipTop : public UIDialog {
  ENGINE_COMPONENT(UITipTop, "UITipTop")

 public:
  static constexpr float kShowSeconds = 2.0f;

  engine::Ref<engine::Node> mDesc;
  engine::Ref<engine::Node> mBtnTxt;

  void SetDesc(const std::string& modename);
  void GoToBtn();
  void DoClose() override {}
  // A banner beside the dialogs: the back key goes on to the one under it.
  bool BlocksBackKey() const override { return false; }

  void Bind(engine::FieldBinder& binder) override;

 protected:
  void BeforeShow() override;
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  engine::Routine CloseLater();
};
