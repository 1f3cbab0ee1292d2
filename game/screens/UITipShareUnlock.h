// A message tip offering a share; no flow opens it and its share button only plays the click sound. An
// ordinary dialog held by the screen controller. Main thread.
#pragma once

#include "game/screens/UIMessageTip.h"

class UITipShareUnlock : public UIMessageTip {
  ENGINE_COMPONENT(UITipShareUnlock, "UITipShareUnlock")

 public:
  void FBShare();

 protected:
  bool OnUIEvent(std::string_view name) override;
};
