// An unlock offer for a mode with its price; no flow opens it, and its unlock button does nothing. An
// ordinary dialog held by the screen controller. Main thread.
#pragma once

#include <vector>

#include "engine/scene/Tween.h"
#include "game/progress/DataGameModeSave.h"
#include "game/ui/UIDialog.h"

class UITipUnlock : public UIDialog {
  ENGINE_COMPONENT(UITipUnlock, "UITipUnlock")

 public:
  engine::Ref<engine::Tween> mUnlockAni;
  std::vector<engine::Ref<engine::Node>> mUnlockAniElement;
  engine::Ref<engine::Node> mLockBox;
  engine::Ref<engine::Node> mUnlockBox;
  engine::Ref<engine::Node> mPrice;
  DataGameModeSave* gameMode = nullptr;

  void SetGameMode(DataGameModeSave* gamemode);
  void UnlockBtn() {}
  void OkBtn();

  void Bind(engine::FieldBinder& binder) override;

 protected:
  void BeforeShow() override;
  bool OnUIEvent(std::string_view name) override;
};
