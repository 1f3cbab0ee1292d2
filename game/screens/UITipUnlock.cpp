/*
 * Presents a mode's price over a lock picture. SetGameMode supplies the mode and its price text,
 * while BeforeShow puts the picture back to its locked state on each show.
 */
#include "game/screens/UITipUnlock.h"

#include "engine/scene/FieldBinder.h"
#include "game/screens/ScreenHelpers.h"

void UITipUnlock::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Component("mUnlockAni", mUnlockAni);
  b.Nodes("mUnlockAniElement", mUnlockAniElement);
  b.Node("mLockBox", mLockBox);
  b.Node("mUnlockBox", mUnlockBox);
  b.Node("mPrice", mPrice);
}

void UITipUnlock::SetGameMode(DataGameModeSave* gamemode) {
  // Keeps the pointer itself, not a copy of the save. A null mode is stored too, but the old price
  // text then stays.
  gameMode = gamemode;
  if (gamemode) screens::SetText(mPrice, std::to_string(gamemode->gameToUnLock));
}

void UITipUnlock::BeforeShow() {
  // The tween is rewound and the animated parts are shown again, so a reopened dialog starts with
  // the lock box visible and the unlock box hidden.
  if (engine::Tween* ani = mUnlockAni.get()) ani->ResetToBeginning();
  for (auto& element : mUnlockAniElement) screens::SetShown(element, true);
  screens::SetShown(mLockBox, true);
  screens::SetShown(mUnlockBox, false);
}

void UITipUnlock::OkBtn() {
  screens::PlayClick();
  Close(true);
}

bool UITipUnlock::OnUIEvent(std::string_view name) {
  if (name == "UnlockBtn")
    UnlockBtn();
  else if (name == "OkBtn")
    OkBtn();
  else
    return false;
  return true;
}
