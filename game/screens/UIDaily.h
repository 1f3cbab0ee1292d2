// The older daily screen: three buttons for the easy, normal and hard daily task, the harder two opening
// at 60 and 120 stars. Held by the screen controller (ShowDaily); no flow of the game opens it.
// An ordinary dialog. Main thread.
#pragma once

#include <string_view>

#include "game/progress/DataGameLevelSave.h"
#include "game/progress/DataGameModeSave.h"
#include "game/ui/UIDialog.h"

class UIDaily : public UIDialog {
  ENGINE_COMPONENT(UIDaily, "UIDaily")

 public:
  static constexpr int kNormalStars = 60;
  static constexpr int kHardStars = 120;

  engine::Ref<engine::Node> mNormalLock, mHardLock;
  engine::Ref<engine::Node> mEasyLevelTxt, mNormalLevelTxt, mHardLevelTxt;
  DataGameModeSave DailyEasyMode{1, "DailyEasy", 0, false, 1};
  DataGameModeSave DailyNormalMode{2, "DailyNormal", kNormalStars, true, 1};
  DataGameModeSave DailyHardMode{3, "DailyHard", kHardStars, true, 1};

  void DailyEasy();
  void DailyNormal();
  void DailyHard();
  void DoClose() override;

  void Bind(engine::FieldBinder& binder) override;

 protected:
  void BeforeShow() override;
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  void Play(DataGameModeSave& mode, DataGameLevelSave* task);
};
