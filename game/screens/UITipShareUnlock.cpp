/*
 * Handles the share button with a click sound and leaves other events to UIMessageTip.
 */
#include "game/screens/UITipShareUnlock.h"

#include "game/screens/ScreenHelpers.h"

void UITipShareUnlock::FBShare() {
  screens::PlayClick();
}

bool UITipShareUnlock::OnUIEvent(std::string_view name) {
  if (name == "FBShare") {
    FBShare();
    return true;
  }
  return UIMessageTip::OnUIEvent(name);
}
