// The scroll view behaviour over a node's ScrollRectWidget: the node is the viewport, the widget's content
// node moves under drags along the enabled axes, keeps moving with inertia (deceleration rate per second),
// springs back past the ends (elastic) or stops there (clamped), and reports value changes with its
// normalized position (0..1 per axis; x 0 = left end, y 0 = bottom end). Pointer drags arrive from the
// front-end through the widget's onBeginDrag/onDrag/onEndDrag hooks, which Awake sets; a controller may
// take them over (SetDragReceiver) or watch them (AddDragObserver). Runs in the late-update phase.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Widgets.h"
#include "game/ui/DragEvent.h"

class ScrollRect : public engine::Component, public DragHandler {
  ENGINE_COMPONENT(ScrollRect, "ScrollRect")

 public:
  // The widget on this node (made when missing).
  engine::ScrollRectWidget& widget();

  engine::Node* content() const;
  void SetContent(engine::Node* content);
  bool horizontal() { return widget().horizontal; }
  bool vertical() { return widget().vertical; }
  void SetHorizontal(bool on) { widget().horizontal = on; }
  void SetVertical(bool on) { widget().vertical = on; }
  // The whole view: a disabled view ignores drags and stops moving.
  bool viewEnabled() { return widget().enabled; }
  void SetViewEnabled(bool on);
  float decelerationRate() { return widget().decelerationRate; }
  void SetDecelerationRate(float rate) { widget().decelerationRate = rate; }
  engine::Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }

  // Normalized position of the content; setting one axis moves the content and stops its motion there.
  engine::Vec2 normalizedPosition() const;
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  // The same for a content node that is not (or no longer) the view's content.
  engine::Vec2 NormalizedPositionOf(engine::Node* content) const;
  void SetNormalizedPositionOf(engine::Node* content, float value, int axis);
  void StopMovement() { velocity_ = {}; }

  // Called with the normalized position in the late update of every frame in which it changed.
  void AddValueChangedListener(std::function<void(engine::Vec2)> listener);

  // This view's own drag handling (controllers forward here).
  void OnBeginDrag(const DragEvent& e) override;
  void OnDrag(const DragEvent& e) override;
  void OnEndDrag(const DragEvent& e) override;

  // Entry points of the front-end's pointer drags (canvas positions); the widget hooks call these.
  void PointerBeginDrag(engine::Vec2 position);
  void PointerDrag(engine::Vec2 position);
  void PointerEndDrag(engine::Vec2 position);
  // A component (also a DragHandler) that takes this view's pointer drags instead of it; null: none.
  void SetDragReceiver(engine::Component* receiver);
  // Components (also DragHandlers) told of every pointer drag after this view handled it.
  void AddDragObserver(engine::Component* observer);

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Rect ViewBounds() const;
  engine::Rect ContentBounds(engine::Node* content) const;
  engine::Vec2 CalculateOffset(engine::Node* content, engine::Vec2 delta) const;
  void MoveContent(engine::Node* content, engine::Vec2 viewDelta);
  void SetNormalizedPosition(float value, int axis);
  engine::Vec2 ToView(engine::Vec2 canvas) const;
  engine::Vec2 ContentMin() const;
  void Route(int kind, engine::Vec2 position);

  engine::Vec2 velocity_;
  bool dragging_ = false;
  engine::Vec2 pointerStart_;     // view space
  engine::Vec2 contentStartMin_;  // view space
  engine::Vec2 lastPointer_;      // canvas, for the deltas of pointer events
  engine::Vec2 prevContentMin_;
  engine::Rect prevBounds_;
  engine::Rect prevView_;
  engine::Node* prevContent_ = nullptr;
  std::vector<std::function<void(engine::Vec2)>> valueChanged_;
  engine::Ref<engine::Component> receiver_;
  std::vector<engine::Ref<engine::Component>> observers_;
};
