// Developer aid: a screenshot of the board area (x 0, y 230, 720 x 940) written as "ScreenShot.png" into
// the streaming assets at the end of the frame. Attached by developers only. Main thread.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class UITexture : public engine::Component {
  ENGINE_COMPONENT(UITexture, "UITexture")

 public:
  void cap();

 private:
  engine::Routine CapRoutine();
};
