// The game screen's panels (top bar and bottom bar) as a dialog of their own: always shown with the game
// screen, so that the game screen alone counts two active dialogs under "Canvas" (its back key acts only
// then) while the menus alone count one. Never shown or closed by itself; its back key does nothing.
// A child of the game screen's template. Main thread.
#pragma once

#include "game/ui/UIDialog.h"

class UIGameHud : public UIDialog {
  ENGINE_COMPONENT(UIGameHud, "UIGameHud")

 public:
  void DoClose() override {}

 protected:
  // The bars are no layer of their own: the back key goes on to the game screen.
  bool BlocksBackKey() const override { return false; }
};
