// A pointer drag as the paged views see it (canvas units, origin bottom-left), and the interface of
// whatever takes drags: the scroll view itself and the controllers that steer it. Main thread.
#pragma once

#include "engine/math/Vec.h"

struct DragEvent {
  engine::Vec2 position;  // the pointer now
  engine::Vec2 delta;     // since the previous event of this drag
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const DragEvent& e) {}
  virtual void OnDrag(const DragEvent& e) {}
  virtual void OnEndDrag(const DragEvent& e) {}
};
