// Turns raw pointer events (mouse, touch, script taps) into what the UI acts on: a click when down and up
// land on the same button or toggle without a drag beyond kClickSlop canvas units, and drag begin / drag /
// end on the scroll view under the pointer (its onBeginDrag/onDrag/onEndDrag hooks get the pointer's
// canvas position). The front-end queues events between frames; Flush runs in the frame's input phase.
// One per front-end, main thread only.
#pragma once

#include <vector>

#include "engine/scene/Input.h"
#include "engine/scene/Object.h"

namespace engine {
class Node;
class Runtime;
}  // namespace engine

namespace app {

class PointerDispatcher {
 public:
  static constexpr float kClickSlop = 12;  // canvas units a press may wander and still click

  void Queue(engine::PointerEvent event) { queued_.push_back(event); }
  bool HasQueued() const { return !queued_.empty(); }
  // Delivers the queued events to the runtime's input and acts on them (input phase).
  void Flush(engine::Runtime& runtime);

  bool pressed() const { return pressed_; }
  bool dragging() const { return dragging_; }

 private:
  void Down(engine::Runtime& rt, engine::Vec2 p);
  void Move(engine::Runtime& rt, engine::Vec2 p);
  void Up(engine::Runtime& rt, engine::Vec2 p);

  std::vector<engine::PointerEvent> queued_;
  bool pressed_ = false;
  bool dragging_ = false;
  int pointerId_ = 0;
  engine::Vec2 downPosition_;
  engine::Ref<engine::Node> pressTarget_;
  engine::Ref<engine::Node> dragTarget_;
};

}  // namespace app
