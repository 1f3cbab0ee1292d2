// The banner of a newly completed quest: names it, offers the achievements screen, and closes itself
// 2.5 s after it is shown. An ordinary dialog held by the screen controller; no flow of the game shows it
// (a completed quest only refreshes the home badge). Main thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "game/ui/UIDialog.h"

class UITipTopNewAchievement : public UIDialog {
  ENGINE_COMPONENT(UITipTopNewAchievement, "UITipTopNewAchievement")

 public:
  static constexpr float kShowSeconds = 2.5f;

  engine::Ref<engine::Node> mAchievementName;

  void SetDesc(const std::string& modename);
  // Opens the achievements screen: it becomes the son, and this banner closes.
  void GetBtn();
  // The back key leaves the banner to its own timer.
  void DoClose() override {}

  void Bind(engine::FieldBinder& binder) override;

 protected:
  // A banner beside the dialogs: the back key goes on to the one under it.
  bool BlocksBackKey() const override { return false; }
  void AfterShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  engine::Routine CloseLater();
};
