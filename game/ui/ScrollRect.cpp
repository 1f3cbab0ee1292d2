/*
 * Moves a content node inside a viewport and reports where it is. Pointer events enter through the
 * widget hooks, and Route hands them to the drag handlers, which place the content directly.
 * LateUpdate then applies spring or inertia when no drag is held, estimates the velocity during
 * one, and publishes the result to the widget and listeners. Geometry is compared in the
 * viewport's space, and MoveContent converts each displacement to the content's parent space.
 */
#include "game/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Layout.h"
#include "engine/time/Clock.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// How far a drag past an end actually moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // An empty view would put a zero under the division below.
  if (viewSize <= 0) return 0;
  // The result nears viewSize but stays below it: 100 units past the end of a 400 unit view give 1
  // - 1 / 1.1375, about 0.121, so about 48 units.
  float s = 1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1);
  return s * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target (the elastic return past an end).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the widget's elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // This approximates exp(-x) without calling it: x = 0.32 gives 0.7263 against 0.7261.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True when the step reached or crossed the target from either side; it then lands exactly there
  // with zero velocity, so the spring does not swing past.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

engine::ScrollRectWidget& ScrollRect::widget() {
  if (!node()->scrollRect) node()->scrollRect.emplace();
  return *node()->scrollRect;
}

Node* ScrollRect::content() const {
  // Unlike widget(), this does not create a missing widget, so const callers get null instead.
  return node() && node()->scrollRect ? node()->scrollRect->content.get() : nullptr;
}

void ScrollRect::SetContent(Node* c) {
  if (c != content()) dragging_ = false;  // a drag belongs to the content it started on
  widget().content = c;
}

void ScrollRect::SetViewEnabled(bool on) {
  widget().enabled = on;
  if (!on) {
    dragging_ = false;
    velocity_ = {};
  }
}

void ScrollRect::Bind(engine::FieldBinder& binder) {
  engine::Ref<Node> c;
  binder.Node("content", c);
  // An unbound field leaves the widget's own content in place.
  if (c) widget().content = c;
}

void ScrollRect::Awake() {
  auto& w = widget();
  w.onBeginDrag = [this](Vec2 p) { PointerBeginDrag(p); };
  w.onDrag = [this](Vec2 p) { PointerDrag(p); };
  w.onEndDrag = [this](Vec2 p) { PointerEndDrag(p); };
}

void ScrollRect::AddValueChangedListener(std::function<void(Vec2)> listener) {
  valueChanged_.push_back(std::move(listener));
}

void ScrollRect::SetDragReceiver(engine::Component* receiver) {
  receiver_ = receiver;
}

void ScrollRect::AddDragObserver(engine::Component* observer) {
  observers_.push_back(observer);
}

// Geometry, in the viewport's own space (origin at its pivot).

Rect ScrollRect::ViewBounds() const {
  return engine::Layout::LocalRect(node());
}

Rect ScrollRect::ContentBounds(Node* c) const {
  Rect local = engine::Layout::LocalRect(c);
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.x + local.w, local.y},
                      Vec2{local.x, local.y + local.h}, Vec2{local.x + local.w, local.y + local.h}}) {
    // Corners go through world space into the viewport's space, and the minimum and maximum are
    // taken over all four, so scaled or rotated content still gets an upright box.
    engine::Vec3 canvas = engine::Layout::LocalToWorld(c, {corner.x, corner.y, 0});
    engine::Vec3 v = engine::Layout::WorldToLocal(node(), canvas);
    minX = std::min(minX, v.x);
    minY = std::min(minY, v.y);
    maxX = std::max(maxX, v.x);
    maxY = std::max(maxY, v.y);
  }
  Rect b{minX, minY, maxX - minX, maxY - minY};
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Rect view = ViewBounds();
  float excessX = view.w - b.w, excessY = view.h - b.h;
  if (excessX > 0) {
    // The box grows around the content's pivot. Content 0..100 in a 400 wide view has excess 300:
    // pivot 0 gives centre 200 and box 0..400, keeping the left edge, while pivot 1 gives
    // -300..100, keeping the right edge.
    float centre = b.x + b.w * 0.5f - excessX * (c->rect.pivot.x - 0.5f);
    b.x = centre - view.w * 0.5f;
    b.w = view.w;
  }
  if (excessY > 0) {
    float centre = b.y + b.h * 0.5f - excessY * (c->rect.pivot.y - 0.5f);
    b.y = centre - view.h * 0.5f;
    b.h = view.h;
  }
  return b;
}

Vec2 ScrollRect::CalculateOffset(Node* c, Vec2 delta) const {
  Vec2 offset;
  Rect b = ContentBounds(c);
  Rect v = ViewBounds();
  // Reads the widget without creating it, so callers must have called widget() first, as OnDrag
  // and LateUpdate do.
  const auto& w = *node()->scrollRect;
  if (w.horizontal) {
    // The offset is the correction that closes a gap between content and view once delta is
    // applied. With the view at 0..400, a content left edge at 30 gives -30 and a right edge at
    // 380 gives 20. ContentBounds is at least view-sized, so gaps on both sides cannot occur
    // together.
    float minOffset = v.x - (b.x + delta.x);
    float maxOffset = (v.x + v.w) - (b.x + b.w + delta.x);
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (w.vertical) {
    float minOffset = v.y - (b.y + delta.y);
    float maxOffset = (v.y + v.h) - (b.y + b.h + delta.y);
    if (minOffset < -0.001f)
      offset.y = minOffset;
    else if (maxOffset > 0.001f)
      offset.y = maxOffset;
  }
  return offset;
}

void ScrollRect::MoveContent(Node* c, Vec2 viewDelta) {
  Node* parent = c->parent();
  // anchoredPosition is in the parent's units. Converting two points and subtracting them cancels
  // the translation and leaves just scale and rotation: under a parent scaled by 2 relative to the
  // view, a move of 10 becomes 5.
  engine::Vec3 a = engine::Layout::LocalToWorld(node(), {0, 0, 0});
  engine::Vec3 b = engine::Layout::LocalToWorld(node(), {viewDelta.x, viewDelta.y, 0});
  engine::Vec3 pa = engine::Layout::WorldToLocal(parent, a);
  engine::Vec3 pb = engine::Layout::WorldToLocal(parent, b);
  c->rect.anchoredPosition.x += pb.x - pa.x;
  c->rect.anchoredPosition.y += pb.y - pa.y;
}

Vec2 ScrollRect::ContentMin() const {
  Node* c = content();
  if (!c) return {};
  Rect b = ContentBounds(c);
  return {b.x, b.y};
}

Vec2 ScrollRect::ToView(Vec2 canvas) const {
  return engine::Layout::WorldToLocal(node(), {canvas.x, canvas.y, 0}).xy();
}

// Normalized position.

Vec2 ScrollRect::normalizedPosition() const {
  Node* c = content();
  if (!c) return node()->scrollRect ? node()->scrollRect->normalizedPosition : Vec2{};
  return NormalizedPositionOf(c);
}

Vec2 ScrollRect::NormalizedPositionOf(Node* c) const {
  if (!c) return {};
  Rect b = ContentBounds(c);
  Rect v = ViewBounds();
  Vec2 n;
  // Without hidden width there is no range to divide by, so the answer is an end, 0 or 1.
  // Otherwise, content 1000 wide at -300 in a view 0..400 gives 300 / 600 = 0.5.
  n.x = b.w <= v.w ? (v.x > b.x ? 1.0f : 0.0f) : (v.x - b.x) / (b.w - v.w);
  n.y = b.h <= v.h ? (v.y > b.y ? 1.0f : 0.0f) : (v.y - b.y) / (b.h - v.h);
  return n;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (Node* c = content()) SetNormalizedPositionOf(c, value, axis);
}

void ScrollRect::SetNormalizedPositionOf(Node* c, float value, int axis) {
  if (!c) return;
  Rect b = ContentBounds(c);
  Rect v = ViewBounds();
  float hidden = axis == 0 ? b.w - v.w : b.h - v.h;
  float viewMin = axis == 0 ? v.x : v.y;
  float contentMin = axis == 0 ? b.x : b.y;
  // The inverse of NormalizedPositionOf: value 0.5 with 600 hidden wants the content's edge 300
  // below the view's. From -120 that is a delta of -180.
  float delta = (viewMin - value * hidden) - contentMin;
  // Within this tolerance nothing changes, and the axis keeps its velocity too.
  if (std::fabs(delta) <= 0.01f) return;
  Vec2 d;
  Axis(d, axis) = delta;
  MoveContent(c, d);
  if (c == content()) Axis(velocity_, axis) = 0;
}

// Drags.

void ScrollRect::OnBeginDrag(const DragEvent& e) {
  if (!widget().enabled || !content()) return;
  // Taking hold of gliding content stops it at once; the two start points below are what OnDrag
  // measures against.
  velocity_ = {};
  pointerStart_ = ToView(e.position);
  contentStartMin_ = ContentMin();
  dragging_ = true;
}

void ScrollRect::OnDrag(const DragEvent& e) {
  Node* c = content();
  auto& w = widget();
  if (!dragging_ || !w.enabled || !c) return;
  Vec2 pointerDelta = ToView(e.position) - pointerStart_;
  if (!w.horizontal) pointerDelta.x = 0;
  if (!w.vertical) pointerDelta.y = 0;
  // The target is rebuilt from the drag's start instead of adding up event deltas, so rubber or
  // clamped moves do not accumulate and the content follows the pointer back exactly.
  Vec2 target = contentStartMin_ + pointerDelta;
  Vec2 current = ContentMin();
  Vec2 offset = CalculateOffset(c, target - current);
  Rect v = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    float o = AxisOf(offset, axis);
    if (o == 0) continue;
    float& t = Axis(target, axis);
    // Adding the offset puts the content on its end; an elastic view then gives part of the
    // overshoot back. Pulled 100 past the left end of a 400 wide view, o is -100, t goes from 100
    // to 0, and then to about 48.
    t += o;
    if (w.elastic) t -= RubberDelta(o, axis == 0 ? v.w : v.h);
  }
  MoveContent(c, target - current);
}

void ScrollRect::OnEndDrag(const DragEvent& e) {
  // velocity_ is kept, because LateUpdate carries the content on with it.
  dragging_ = false;
}

void ScrollRect::Route(int kind, Vec2 position) {
  // Kind 0 is begin, 1 is drag and any other value is end. The first event has a zero delta, since
  // lastPointer_ still holds the previous drag's last point.
  DragEvent e{position, kind == 0 ? Vec2{} : position - lastPointer_};
  lastPointer_ = position;
  auto send = [&](DragHandler* h) {
    if (kind == 0)
      h->OnBeginDrag(e);
    else if (kind == 1)
      h->OnDrag(e);
    else
      h->OnEndDrag(e);
  };
  // A receiver that is unset, gone or not a DragHandler yields null here, and the view handles the
  // drag itself.
  if (auto* r = dynamic_cast<DragHandler*>(receiver_.get()))
    send(r);
  else
    send(this);
  // Observers run last so they read the position this event produced. A handler must not add
  // observers to this view, because that could invalidate the loop's iterators.
  for (auto& o : observers_) {
    if (auto* h = dynamic_cast<DragHandler*>(o.get())) send(h);
  }
}

void ScrollRect::PointerBeginDrag(Vec2 position) {
  Route(0, position);
}
void ScrollRect::PointerDrag(Vec2 position) {
  Route(1, position);
}
void ScrollRect::PointerEndDrag(Vec2 position) {
  Route(2, position);
}

// Motion and notification, once per frame.

void ScrollRect::LateUpdate() {
  auto& w = widget();
  Node* c = content();
  // Unscaled time keeps the view moving when game time is slowed or paused. The dt > 0 test below
  // also protects the division by dt.
  const float dt = engine::Clock::Current().unscaledDeltaTime();
  if (!w.enabled) {
    dragging_ = false;
    velocity_ = {};
  } else if (c && dt > 0) {
    Vec2 offset = CalculateOffset(c, {});
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
      const Vec2 start = ContentMin();
      Vec2 pos = start;
      for (int axis = 0; axis < 2; ++axis) {
        float& v = Axis(velocity_, axis);
        float& p = Axis(pos, axis);
        float o = AxisOf(offset, axis);
        if (w.elastic && o != 0) {
          // The spring aims at p + o, the position where the gap is closed; dropping speeds under
          // 1 unit per second ends its long tail.
          p = SmoothDamp(p, p + o, v, w.elasticity, dt);
          if (std::fabs(v) < 1) v = 0;
        } else if (w.inertia) {
          // The rate is the share of speed left after one second, whatever the frame rate: at 0.1,
          // a speed of 1000 falls to 100 in a second. The floor at 0 avoids a power of a negative
          // base, which would be NaN.
          v *= std::pow(std::max(w.decelerationRate, 0.0f), dt);
          if (std::fabs(v) < 1) v = 0;
          p += v * dt;
        } else {
          v = 0;
        }
      }
      // A clamped view corrects the whole step before moving, so fast inertia ends exactly on the
      // edge.
      if (!w.elastic) pos = pos + CalculateOffset(c, pos - start);
      MoveContent(c, pos - start);
    }
    if (dragging_ && w.inertia && c == prevContent_) {
      // prevContentMin_ was measured on prevContent_, so a swapped content must not be compared
      // with it. The blend smooths jitter: at 0.02 s k is 0.2, so a steady 500 units per second
      // first raises a zero velocity to 100.
      Vec2 moved = (ContentMin() - prevContentMin_) * (1 / dt);
      float k = std::min(1.0f, dt * 10);
      velocity_ = velocity_ + (moved - velocity_) * k;
    }
  }

  Rect bounds = c ? ContentBounds(c) : Rect{};
  Rect view = ViewBounds();
  // Comparing geometry with the last frame also catches moves made outside the drag and inertia
  // code, such as a set position or a resized view.
  const bool changed = c != prevContent_ || !SameRect(bounds, prevBounds_) || !SameRect(view, prevView_);
  prevContent_ = c;
  prevBounds_ = bounds;
  prevView_ = view;
  prevContentMin_ = c ? Vec2{bounds.x, bounds.y} : Vec2{};
  // The widget's fields are written before the listeners run, so a listener that reads them sees
  // this frame's values.
  w.velocity = velocity_;
  w.dragging = dragging_;
  if (c) w.normalizedPosition = normalizedPosition();
  if (changed && c) {
    const Vec2 n = w.normalizedPosition;
    for (size_t i = 0; i < valueChanged_.size(); ++i) valueChanged_[i](n);
    if (w.onValueChanged) w.onValueChanged(n);
  }
}
