/*
 * Builds one level card from its prefab and dresses it from the saved record of its level. A card
 * keeps only the level id. ShowState and OnClick each look the record up again through the
 * controller's present mode, so the same card follows whatever mode is present at that moment.
 * Creat sets the id and the callback, ShowState picks the look, and a click reaches OnClick
 * through OnUIEvent and ends in the callback with the id.
 */
#include "game/screens/UILevelItem.h"

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Template.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"

namespace {
// Null when the controller, its present mode or the progress data is missing; callers must test
// the result.
DataGameLevelSave* LevelRecord(int id) {
  UIControl* control = UIControl::gUIControl;
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!control || !control->mPresentMode || !progress) return nullptr;
  return progress->GetGameLevelData(control->mPresentMode->gameModeName, id);
}

// The present mode's first level not yet won: the one a player picks up next.
bool IsNextToPlay(int id) {
  UIControl* control = UIControl::gUIControl;
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!control || !control->mPresentMode || !progress) return false;
  const DataGameModeSave* mode = progress->GetGameModeData(control->mPresentMode->gameModeName);
  if (!mode) return false;
  for (const DataGameLevelSave& level : mode->levels) {
    // The first level not finished decides for all ids: with levels 1 and 2 finished and 3 open,
    // id 3 gives true and any other id false. When every level is finished the loop runs out and
    // no card is next.
    if (level.levelState != Define::LevelState::isFinish) return level.id == id;
  }
  return false;
}
}  // namespace

UILevelItem* UILevelItem::Creat(engine::Node* parent, int levelid, std::function<void(int)> cbclick) {
  engine::Node* n = engine::Template::Instantiate("Prefabs/UILevelItem", parent);
  if (!n) return nullptr;
  n->SetLocalPosition({0, 0, 0});
  n->localScale = {1, 1};
  UILevelItem* item = n->GetComponent<UILevelItem>();
  if (!item) return nullptr;
  item->gameLevelId = levelid;
  n->name = "Level" + std::to_string(levelid);  // scripts and tests find cards by name
  item->callback = std::move(cbclick);
  return item;
}

void UILevelItem::Bind(engine::FieldBinder& b) {
  b.Node("mTextLevelNumNormal", mTextLevelNumNormal);
  b.Node("mTextLevelNumComplete", mTextLevelNumComplete);
  b.Node("mLevelNormal", mLevelNormal);
  b.Node("mLevelComplete", mLevelComplete);
  b.Node("mLevelLock", mLevelLock);
  b.Node("mNextMark", mNextMark);
}

void UILevelItem::ShowState() {
  DataGameLevelSave* level = LevelRecord(gameLevelId);
  // Without a record the card keeps the look it had.
  if (!level) return;
  screens::SetText(mTextLevelNumNormal, std::to_string(level->id));
  screens::SetText(mTextLevelNumComplete, std::to_string(level->id));
  screens::SetShown(mLevelNormal, false);
  screens::SetShown(mLevelComplete, false);
  screens::SetShown(mLevelLock, false);
  switch (level->levelState) {
    case Define::LevelState::isLock:
      screens::SetShown(mLevelLock, true);
      break;
    case Define::LevelState::unLock:
      screens::SetShown(mLevelNormal, true);
      // Set only in this case, because the mark sits on the open look and is hidden with it in the
      // other two.
      screens::SetShown(mNextMark, IsNextToPlay(gameLevelId));
      break;
    case Define::LevelState::isFinish:
      screens::SetShown(mLevelComplete, true);
      break;
  }
}

void UILevelItem::OnClick() {
  DataGameLevelSave* level = LevelRecord(gameLevelId);
  // A locked card returns before the click sound, so it gives no response.
  if (level && level->levelState == Define::LevelState::isLock) return;
  screens::PlayClick();
  if (callback) callback(gameLevelId);
}

bool UILevelItem::OnUIEvent(std::string_view name) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}
