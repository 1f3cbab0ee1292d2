#include "game/screens/UIMenu.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/board/ServicesBridge.h"
#include "game/board/UIControl.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UILevel.h"
#include "game/screens/UIMenuItem.h"
#include "game/ui/UIScrollRectController.h"

void UIMenu::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mStarNum", mStarNum);
  b.Component("mScrollController", mScrollController);
  b.Node("mMenuItemParentPageOne", mMenuItemParentPageOne);
  b.Node("mMenuItemParentPageTwo", mMenuItemParentPageTwo);
}

void UIMenu::Awake() {
  UIDialog::Awake();
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!progress) return;
  const auto modes = progress->GetAllDataGameModeList();
  for (size_t i = 0; i < modes.size() && i < 2 * kCardsPerPage; ++i) {
    engine::Node* page = (i < kCardsPerPage ? mMenuItemParentPageOne : mMenuItemParentPageTwo).get();
    UIMenuItem* card = UIMenuItem::Creat(page, modes[i], [this](DataGameModeSave* m) { SelectGameMode(m); });
    if (card) uiMenuItemList.push_back(card);
  }
}

void UIMenu::BeforeShow() {
  if (Speaker* s = Speaker::Instance()) s->PlayMusicPlay();
  UpdateStarNum();
  StartRoutine(RefreshCards());
  if (UIScrollRectController* pages = mScrollController.get()) {
    pages->SetPageNum(2);
    pages->MoveToPageIndex(0);
  }
}

engine::Routine UIMenu::RefreshCards() {
  for (size_t i = 0; i < uiMenuItemList.size(); ++i) {
    uiMenuItemList[i]->ShowState();
    if ((i + 1) % kCardsPerFrame == 0) co_await engine::NextFrame();
  }
}

void UIMenu::AfterShow() {
  ServicesBridge::Get().ShowSwitchMenuVideo();
}

void UIMenu::SelectGameMode(DataGameModeSave* gameMode) {
  UIControl* control = UIControl::gUIControl;
  if (!control || !gameMode) return;
  control->mPresentMode = gameMode;
  if (UIDialog* level = control->uilevel.get()) SetSonDialog(level);
  Close(true);
  engine::Log::Info("UIControl.gUIControl.mPresentMode.gameModeName: " + gameMode->gameModeName);
}

void UIMenu::Option() {
  screens::PlayClick();
  if (UIControl* control = UIControl::gUIControl) control->ShowOption();
}

void UIMenu::UpdateStarNum() {
  if (UIControl* control = UIControl::gUIControl)
    screens::SetText(mStarNum, std::to_string(control->GetPresentStar()));
}

void UIMenu::DoClose() {
  UIControl* control = UIControl::gUIControl;
  if (!control || control->CountActiveDialogs() != 1) return;
  screens::PlayClick();
  Close(true);
}

bool UIMenu::OnUIEvent(std::string_view name) {
  if (name == "Option")
    Option();
  else if (name == "DoClose")
    DoClose();
  else
    return false;
  return true;
}
