// What the dialog framework needs of the scene's screen controller: the one slot it writes, the dialog
// on top (float dialogs hang under it and hand it back when they close). The controller sets `gDialogHost`
// while it is awake; without one, dialogs show and close with no top dialog kept. Main thread.
#pragma once

#include "engine/scene/Object.h"

class UIDialog;

class DialogHost {
 public:
  // The host of the running scene (the awake screen controller); null when none is awake.
  static DialogHost* gDialogHost;

  // The dialog on top; written by the dialog framework.
  engine::Ref<UIDialog> mCurrentTopDialog;

  virtual ~DialogHost() = default;
};
