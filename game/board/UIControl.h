// The screen controller of the main scene, reached through `gUIControl`: it holds the dialogs and knows
// what is being played. This is its first slice: the class-wide instance (set when it wakes, cleared when
// it is destroyed) and the current top dialog that the dialog framework keeps up to date. Main thread.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"

class UIDialog;
class UIGame;

class UIControl : public engine::Component {
  ENGINE_COMPONENT(UIControl, "UIControl")

 public:
  // The controller of the running scene; null when none is awake.
  static UIControl* gUIControl;

  // The dialog on top; written by the dialog framework.
  engine::Ref<UIDialog> mCurrentTopDialog;

  // What is being played: the mode (a record of the progress store, or a daily difficulty's own
  // record), the level id 1..60 (1..124 for a daily game) and the kind of game.
  DataGameModeSave* mPresentMode = nullptr;
  int mPresentLevelId = 1;
  Define::GameMode gameMode = Define::GameMode::normal;

  // Dialogs the board and play reach.
  engine::Ref<UIGame> uiGame;
  engine::Ref<UIDialog> uiShuffle;
  engine::Ref<UIDialog> uiTipVideoAddHints;

  ~UIControl() override;
  void Awake() override;
  void OnDestroy() override;
};
