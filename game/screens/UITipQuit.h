// The quit confirmation of a running game: Quit leaves the game (the game screen's back action) and
// logs the game as given up; the back key or Continue closes the tip and the game goes on. An ordinary
// dialog held by the screen controller. Main thread.
#pragma once

#include "game/ui/UIDialog.h"

class UITipQuit : public UIDialog {
  ENGINE_COMPONENT(UITipQuit, "UITipQuit")

 public:
  void ClickToQuit();
  void DoClose() override;

 protected:
  bool OnUIEvent(std::string_view name) override;
};
