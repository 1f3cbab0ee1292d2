#include "game/screens/UITipQuit.h"

#include "game/board/UIGame.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"

void UITipQuit::ClickToQuit() {
  screens::PlayClick();
  Close(true);
  UIControl* control = UIControl::gUIControl;
  if (UIGame* game = control ? control->uigame.get() : nullptr) {
    // Quitting gives the board up: the level deals fresh next time (the back key keeps it).
    game->EndSavedBoard();
    game->DoClose();
    game->SendFailGameLog();
  }
}

void UITipQuit::DoClose() {
  screens::PlayClick();
  Close(true);
}

bool UITipQuit::OnUIEvent(std::string_view name) {
  if (name == "ClickToQuit")
    ClickToQuit();
  else if (name == "DoClose")
    DoClose();
  else
    return false;
  return true;
}
