#include "game/screens/UILevel.h"

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UILevelItem.h"
#include "game/ui/ShownText.h"
#include "game/ui/UIScrollRectController.h"

void UILevel::Bind(engine::FieldBinder& b) {
  UIPagedScreen::Bind(b);
  b.Node("uiLevelTitle", uiLevelTitle);
  b.Nodes("mLevelItemPageParents", mLevelItemPageParents);
  b.Nodes("uiLevelItemLayout", uiLevelItemLayout);
}

void UILevel::Awake() {
  UIPagedScreen::Awake();
  for (int id = 1; id <= kLevels; ++id) {
    // Ids start at 1 and pages at 0, so 1 is taken off first: id 20 gives 19 / 20 = page 0, id 21
    // gives page 1. A page with no bound parent yields null.
    const size_t page = static_cast<size_t>((id - 1) / kCardsPerPage);
    engine::Node* parent = page < mLevelItemPageParents.size() ? mLevelItemPageParents[page].get() : nullptr;
    UILevelItem* card = UILevelItem::Creat(parent, id, [this](int level) { SelectGameLevel(level); });
    if (card) uiLevelItemList.push_back(card);
  }
  // The 800 x 1280 phones get a grid with more air.
  const engine::ScreenSize screen = engine::PlatformInfo::Screen();
  if (screen.width == 800 && screen.height == 1280) {
    for (auto& layout : uiLevelItemLayout) {
      engine::Node* n = layout.get();
      if (!n || !n->grid) continue;
      n->grid->padding.y = 25;
      n->grid->spacing = {40, 45};
    }
  }
}

void UILevel::FillContent() {
  UIControl* control = UIControl::gUIControl;
  if (control && control->mPresentMode)
    screens::SetText(uiLevelTitle, ShownText::Cut(control->mPresentMode->gameModeName));
  UpdateStarNum();
  for (UILevelItem* card : uiLevelItemList) card->ShowState();
}

void UILevel::BeforeShow() {
  if (Speaker* s = Speaker::Instance()) s->PlayMusicPlay();
  if (UIScrollRectController* pages = mScrollController.get()) {
    pages->SetPageNum(3);
    pages->MoveToPageIndex(0);
  }
}

void UILevel::AfterShow() {
  ServicesPort::Get().ShowSwitchMenuVideo();
}

void UILevel::SelectGameLevel(int gamelevelid) {
  UIControl* control = UIControl::gUIControl;
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!control || !control->mPresentMode || !progress) return;
  DataGameLevelSave* level = progress->GetGameLevelData(control->mPresentMode->gameModeName, gamelevelid);
  if (!level ||
      (level->levelState != Define::LevelState::unLock && level->levelState != Define::LevelState::isFinish))
    return;
  if (UIGame* game = control->uigame.get()) {
    game->SetSession(PlaySession{control->gameMode, control->mPresentMode, gamelevelid, std::nullopt});
    SetSonDialog(game);
  }
  Close(true);
  engine::Log::Info("UIControl.gUIControl.mPresentLevel.id: " + std::to_string(gamelevelid));
}
