// Developer aid: the frame rate, "FPS:" with two decimals in black at size 35 in the rectangle x 0,
// y 100, 1000 x 1000, measured over every f_UpdateInterval seconds of real time. Attached by the main
// scene only when developer aids are on. Main thread.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class ShowFPS : public engine::Component {
  ENGINE_COMPONENT(ShowFPS, "ShowFPS")

 public:
  float f_UpdateInterval = 0.5f;
  float f_Fps = 0;

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Node> label_;
  double lastInterval_ = 0;
  int frames_ = 0;
};
