// A message tip: the chosen daily task is already solved. An ordinary dialog held by the screen controller.
// Main thread.
#pragma once

#include "game/screens/UIMessageTip.h"

class UITipSolved : public UIMessageTip {
  ENGINE_COMPONENT(UITipSolved, "UITipSolved")
};
