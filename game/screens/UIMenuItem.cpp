/*
 * Builds one mode card and fills it from the mode's saved record. The card holds a pointer to that
 * record, which ShowState renews by name before reading it, and OnClick hands the same pointer to
 * the callback. A card made with a null record stays inert: ShowState and OnClick both return at
 * once.
 */
#include "game/screens/UIMenuItem.h"

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Template.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/ScreenHelpers.h"
#include "game/ui/ShownText.h"

UIMenuItem* UIMenuItem::Creat(engine::Node* parent, DataGameModeSave* modedata,
                              std::function<void(DataGameModeSave*)> cbclick) {
  engine::Node* n = engine::Template::Instantiate("Prefabs/UIMenuItem", parent);
  if (!n) return nullptr;
  n->SetLocalPosition({0, 0, 0});
  n->localScale = {1, 1};
  UIMenuItem* item = n->GetComponent<UIMenuItem>();
  if (!item) return nullptr;
  item->gameMode = modedata;
  if (modedata) n->name = "Mode" + std::to_string(modedata->id);  // scripts and tests find cards by name
  item->callback = std::move(cbclick);
  return item;
}

void UIMenuItem::Bind(engine::FieldBinder& b) {
  b.Node("mNormal", mNormal);
  b.Node("mLock", mLock);
  b.Node("mTextTitleNormal", mTextTitleNormal);
  b.Node("mTextTitleLock", mTextTitleLock);
  b.Node("mTextNum", mTextNum);
  b.Node("mTextToUnLock", mTextToUnLock);
}

void UIMenuItem::ShowState() {
  if (!gameMode) return;
  if (DataGameProgress* progress = DataGameProgress::Instance()) {
    // Looks the record up again by name so that the card shows the progress held now; if the
    // lookup finds nothing, the pointer it had stays in use.
    if (DataGameModeSave* fresh = progress->GetGameModeData(gameMode->gameModeName)) gameMode = fresh;
  }
  screens::SetShown(mNormal, true);
  screens::SetShown(mLock, true);
  // The name comes from the stored record, which keeps it whole.
  const std::string title = ShownText::Cut(gameMode->gameModeName);
  screens::SetText(mTextTitleNormal, title);
  screens::SetText(mTextTitleLock, title);
  int finished = 0;
  // Each comparison adds 1 or 0, so twelve finished levels in a mode whose levelNum is 60 give
  // "12/60". The total is the record's levelNum, not the length of the list.
  for (const DataGameLevelSave& level : gameMode->levels)
    finished += level.levelState == Define::LevelState::isFinish;
  screens::SetText(mTextNum, std::to_string(finished) + "/" + std::to_string(gameMode->levelNum));
  screens::SetText(mTextToUnLock, std::to_string(gameMode->gameToUnLock) + " to unlock");
  // Both looks were shown above, so hiding one leaves exactly the other.
  if (gameMode->isLock)
    screens::SetShown(mNormal, false);
  else
    screens::SetShown(mLock, false);
}

void UIMenuItem::OnClick() {
  // A locked mode stops here, before the sound and the callback.
  if (!gameMode || gameMode->isLock) return;
  screens::PlayClick();
  if (callback) callback(gameMode);
}

bool UIMenuItem::OnUIEvent(std::string_view name) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}
