// The login dialog: it has no behaviour of its own; the screen controller only closes it at start. An
// ordinary dialog held by the screen controller. Main thread.
#pragma once

#include "game/ui/UIDialog.h"

class UILogin : public UIDialog {
  ENGINE_COMPONENT(UILogin, "UILogin")
};
