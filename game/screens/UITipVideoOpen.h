// A message tip: a video is about to open; while it is shown the video buttons do nothing. An ordinary dialog
// held by the screen controller. Main thread.
#pragma once

#include "game/screens/UIMessageTip.h"

class UITipVideoOpen : public UIMessageTip {
  ENGINE_COMPONENT(UITipVideoOpen, "UITipVideoOpen")
};
