// The level screen: the 60 level cards of the present mode on three pages of twenty, the mode's name,
// the star count and the options button. An open or finished card makes the game screen the son and
// closes this screen. An ordinary dialog held by the screen controller; cards are made when it is
// created. Main thread.
#pragma once

#include <vector>

#include "engine/routine/Routine.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/UIPagedScreen.h"

class UILevelItem;
class UIScrollRectController;

class UILevel : public UIPagedScreen {
  ENGINE_COMPONENT(UILevel, "UILevel")

 public:
  static constexpr int kLevels = DataGameProgress::kLevelsPerMode;
  static constexpr int kCardsPerPage = 20;

  std::vector<UILevelItem*> uiLevelItemList;
  engine::Ref<engine::Node> uiLevelTitle;
  std::vector<engine::Ref<engine::Node>> mLevelItemPageParents;
  std::vector<engine::Ref<engine::Node>> uiLevelItemLayout;

  void SelectGameLevel(int gamelevelid);

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 protected:
  void FillContent() override;
  void BeforeShow() override;
  void AfterShow() override;

 private:
};
