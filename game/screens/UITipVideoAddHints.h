// The offer of a video for hints, opened by the game screen when a hint is asked for with none in stock.
// Its button closes it and starts a rewarded video when one can be watched (on Android), or shows the
// video-unavailable tip. An ordinary dialog held by the screen controller. Main thread.
#pragma once

#include "game/screens/UIMessageTip.h"

class UITipVideoAddHints : public UIMessageTip {
  ENGINE_COMPONENT(UITipVideoAddHints, "UITipVideoAddHints")

 public:
  void WatchAds();

 protected:
  bool OnUIEvent(std::string_view name) override;
};
