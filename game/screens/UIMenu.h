// The mode screen: one card per game mode on two pages of ten, the star count and the options button.
// A card of an open mode makes the level screen the son and closes this screen. An ordinary dialog held
// by the screen controller; cards are made when it is created. Main thread.
#pragma once

#include <vector>

#include "engine/routine/Routine.h"
#include "game/screens/UIPagedScreen.h"

class UIMenuItem;
class UIScrollRectController;
struct DataGameModeSave;

class UIMenu : public UIPagedScreen {
  ENGINE_COMPONENT(UIMenu, "UIMenu")

 public:
  static constexpr int kCardsPerPage = 10;

  engine::Ref<engine::Node> mMenuItemParentPageOne;
  engine::Ref<engine::Node> mMenuItemParentPageTwo;
  std::vector<UIMenuItem*> uiMenuItemList;

  void SelectGameMode(DataGameModeSave* gameMode);

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 protected:
  void FillContent() override;
  void BeforeShow() override;
  void AfterShow() override;

 private:
};
