#include "game/screens/UIMenu.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UILevel.h"
#include "game/screens/UIMenuItem.h"
#include "game/ui/ShownText.h"
#include "game/ui/UIScrollRectController.h"

void UIMenu::Bind(engine::FieldBinder& b) {
  UIPagedScreen::Bind(b);
  b.Node("mMenuItemParentPageOne", mMenuItemParentPageOne);
  b.Node("mMenuItemParentPageTwo", mMenuItemParentPageTwo);
}

void UIMenu::Awake() {
  UIPagedScreen::Awake();
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!progress) return;
  const auto modes = progress->GetAllDataGameModeList();
  // Modes 0 to 9 go to page one and 10 to 19 to page two; a mode after the twentieth gets no card.
  for (size_t i = 0; i < modes.size() && i < 2 * kCardsPerPage; ++i) {
    engine::Node* page = (i < kCardsPerPage ? mMenuItemParentPageOne : mMenuItemParentPageTwo).get();
    UIMenuItem* card = UIMenuItem::Creat(page, modes[i], [this](DataGameModeSave* m) { SelectGameMode(m); });
    if (card) uiMenuItemList.push_back(card);
  }
}

void UIMenu::FillContent() {
  UpdateStarNum();
  for (UIMenuItem* card : uiMenuItemList) card->ShowState();
}

void UIMenu::BeforeShow() {
  if (Speaker* s = Speaker::Instance()) s->PlayMusicPlay();
  if (UIScrollRectController* pages = mScrollController.get()) {
    pages->SetPageNum(2);
    pages->MoveToPageIndex(0);
  }
}

void UIMenu::AfterShow() {
  ServicesPort::Get().ShowSwitchMenuVideo();
}

void UIMenu::SelectGameMode(DataGameModeSave* gameMode) {
  UIControl* control = UIControl::gUIControl;
  if (!control || !gameMode) return;
  // Must be set before the level screen shows, since its cards find their records by this mode's
  // name.
  control->mPresentMode = gameMode;
  if (UIDialog* level = control->uilevel.get()) SetSonDialog(level);
  Close(true);
  engine::Log::Info("UIControl.gUIControl.mPresentMode.gameModeName: " +
                    ShownText::Cut(gameMode->gameModeName));
}
