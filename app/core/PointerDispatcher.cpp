#include "app/core/PointerDispatcher.h"

#include "app/core/HitTest.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/UIEvents.h"

namespace app {

void PointerDispatcher::Flush(engine::Runtime& runtime) {
  // Handlers may queue more (a script tap from a click); take this frame's events first.
  std::vector<engine::PointerEvent> events;
  events.swap(queued_);
  // What is drawn answers a tap even when it appeared after the last update pass.
  if (!events.empty()) runtime.StartPending();
  engine::Input& input = runtime.input();
  for (const engine::PointerEvent& e : events) {
    input.events.push_back(e);
    input.pointerPosition = e.position;
    switch (e.kind) {
      case engine::PointerEventKind::Down:
        // A second finger while one is down is ignored: the UI follows one pointer.
        if (pressed_ && e.pointerId != pointerId_) continue;
        pointerId_ = e.pointerId;
        input.pointerHeld = true;
        Down(runtime, e.position);
        break;
      case engine::PointerEventKind::Move:
        if (pressed_ && e.pointerId == pointerId_) Move(runtime, e.position);
        break;
      case engine::PointerEventKind::Up:
        if (!pressed_ || e.pointerId != pointerId_) continue;
        input.pointerHeld = false;
        Up(runtime, e.position);
        break;
    }
  }
}

void PointerDispatcher::Down(engine::Runtime& rt, engine::Vec2 p) {
  pressed_ = true;
  dragging_ = false;
  downPosition_ = p;
  engine::Node* hit = HitTest::At(rt.scenes(), p);
  pressTarget_ = HitTest::ClickTarget(hit);
  dragTarget_ = HitTest::ScrollTarget(hit);
}

void PointerDispatcher::Move(engine::Runtime& rt, engine::Vec2 p) {
  if (!dragging_) {
    if ((p - downPosition_).Length() <= kClickSlop) return;
    dragging_ = true;
    pressTarget_.reset();  // a press that became a drag no longer clicks
    if (engine::Node* s = dragTarget_.get(); s && s->scrollRect) {
      s->scrollRect->dragging = true;
      if (auto begin = s->scrollRect->onBeginDrag) begin(downPosition_);
    }
  }
  if (engine::Node* s = dragTarget_.get(); s && s->scrollRect) {
    if (auto drag = s->scrollRect->onDrag) drag(p);
  }
}

void PointerDispatcher::Up(engine::Runtime& rt, engine::Vec2 p) {
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    if (engine::Node* s = dragTarget_.get(); s && s->scrollRect) {
      s->scrollRect->dragging = false;
      if (auto end = s->scrollRect->onEndDrag) end(p);
    }
  } else if (engine::Node* target = pressTarget_.get()) {
    // The release must still be over the pressed widget, and the widget still shown.
    engine::Node* hit = HitTest::At(rt.scenes(), p);
    if (target->activeInHierarchy() && HitTest::ClickTarget(hit) == target) {
      std::string error;
      if (!engine::UIEvents::Click(target, &error)) engine::Log::Debug("tap not taken: " + error);
    }
  }
  pressTarget_.reset();
  dragTarget_.reset();
}

}  // namespace app
