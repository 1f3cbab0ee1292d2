// What the board needs of the screens around it: the game screen and its shuffle dialog, and the
// dialogs the game screen opens (quit, options, more hints, the win's gift, rate and score steps). What
// is played is not here: the game screen is handed a PlaySession. The screen controller
// (game/screens/UIControl) is the one implementation; it sets `DialogHost::gDialogHost` while it is
// awake, which `Current()` reads back. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "game/ui/DialogHost.h"

class UIGame;
class UIShuffle;

class GameShell : public DialogHost {
 public:
  using Callback = std::function<void()>;

  // The shell of the running scene: the awake screen controller, kept as the dialog framework's host
  // (one pointer for both roles); null when none is awake.
  static GameShell* Current() { return dynamic_cast<GameShell*>(DialogHost::gDialogHost); }

  // The game screen and its shuffle dialog.
  engine::Ref<UIGame> uigame;
  engine::Ref<UIShuffle> uiShuffle;

  ~GameShell() override = default;

  // Dialogs shown (active in the hierarchy) under "Canvas": the back keys of the screens count them.
  virtual int CountActiveDialogs() const = 0;
  // Show operations; playAni, last and callback are kept for the callers and not used.
  virtual void ShowOption(bool playAni = true, bool last = false, Callback callback = nullptr) = 0;
  virtual void ShowTipQuit(bool playAni = true, bool last = false, Callback callback = nullptr) = 0;
  virtual void ShowTipScore(bool playAni = true, bool last = false, Callback callback = nullptr) = 0;
  virtual void ShowTipVideoAddHints(bool playAni = true, bool last = false, Callback callback = nullptr) = 0;

  // The win's steps. The gift of a tenth first win (its hints booked already); onClick runs on its OK.
  virtual void ShowWinGift(int hints, Callback onClick) = 0;
  // The rate prompt; onClick runs when it is answered. False (nothing shown) when the scene has none.
  virtual bool ShowWinRate(Callback onClick) = 0;
  // The top banner naming a mode a win opened: its text is set when the win is booked, and it is shown
  // with the score dialog.
  virtual void SetUnlockBanner(const std::string& modeName) = 0;
  virtual void ShowUnlockBanner() = 0;

  // Finished levels over all modes.
  int GetPresentStar();
};
