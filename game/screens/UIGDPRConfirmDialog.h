// The game's own consent dialog: agree or disagree store the choice and close it; once shown, the
// consent record is marked as shown; it is destroyed after it closes. No flow of the game opens it
// (the services package shows its own, whose template is "UIGDPRConfirmDialog"); made with
// UIDialog::Create<UIGDPRConfirmDialog>(parent, kTemplate) when wanted. Main thread.
#pragma once

#include "game/ui/UIDialog.h"

class UIGDPRConfirmDialog : public UIDialog {
  ENGINE_COMPONENT(UIGDPRConfirmDialog, "UIGDPRConfirmDialog")

 public:
  static constexpr const char* kTemplate = "UIGameGDPRConfirmDialog";

  engine::Ref<engine::Node> mDisagreeBtn;
  engine::Ref<engine::Node> mAgreeBtn;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 protected:
  void AfterShow() override;
  void AfterClose() override;

 private:
  void Answer(bool agree);
};
