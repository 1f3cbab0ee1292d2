// A message tip: no rewarded video can be shown now; the video buttons show it instead. An ordinary dialog
// held by the screen controller. Main thread.
#pragma once

#include "game/screens/UIMessageTip.h"

class UITipVideoUnavailable : public UIMessageTip {
  ENGINE_COMPONENT(UITipVideoUnavailable, "UITipVideoUnavailable")
};
