// The score dialog after a normal win: the mode's stars (the level just won included), the bar towards
// the crown, the crown on the mode's last level, Retry and Next (or Menu). Its back key does nothing.
// An ordinary dialog held by the screen controller, shown by the win flow. Main thread.
#pragma once

#include <vector>

#include "game/ui/UIDialog.h"

class UITipScore : public UIDialog {
  ENGINE_COMPONENT(UITipScore, "UITipScore")

 public:
  static constexpr float kBarWidth = 330;
  static constexpr float kBarMinWidth = 20;

  std::vector<engine::Ref<engine::Node>> mStarPartical;
  engine::Ref<engine::Node> mPresentStarNum;
  engine::Ref<engine::Node> mPresentStarProgress;
  engine::Ref<engine::Node> mStarProgressBar;
  engine::Ref<engine::Node> mReststarInfo;
  engine::Ref<engine::Node> Tip_StarksNumber;
  engine::Ref<engine::Node> imgCrown;
  engine::Ref<engine::Node> mNextLevelBtn;

  void ClickToRetry();
  void ClickToNextLevel();
  void OnTrophyBtn();
  void FBShare();
  void OpenStar(int num);
  void CloseAllStar();
  void DoClose() override {}

  void Bind(engine::FieldBinder& binder) override;

 protected:
  void BeforeShow() override;
  bool OnUIEvent(std::string_view name) override;

 private:
  void CloseTopBanner();
};
