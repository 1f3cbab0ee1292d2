// What the board needs of the screens around it: what is being played, the dialog on top, and the
// dialogs the game screen opens (quit, options, more hints, the win's gift, rate and score steps).
// The screen controller (game/screens/UIControl) is the one implementation; it sets `gGameShell` while
// it is awake. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"

class UIDialog;
class UIGame;
class UIShuffle;

class GameShell {
 public:
  using Callback = std::function<void()>;

  // The shell of the running scene (the awake screen controller); null when none is awake.
  static GameShell* gGameShell;

  // The game screen and its shuffle dialog.
  engine::Ref<UIGame> uigame;
  engine::Ref<UIShuffle> uiShuffle;

  // The dialog on top; written by the dialog framework.
  engine::Ref<UIDialog> mCurrentTopDialog;

  // What is being played: the mode (a record of the progress store, or a daily difficulty's own
  // record), the level id 1..60 (the daily counter for a daily game) and the kind of game.
  DataGameModeSave* mPresentMode = nullptr;
  int mPresentLevelId = 1;
  Define::GameMode gameMode = Define::GameMode::normal;

  virtual ~GameShell() = default;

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
  // The overall level number of diagnostic lines: level id + levels per mode x (mode id - 1).
  int OverallLevelNumber() const;
};
