// Splits drags between two separate scroll views: every drag starts on both, and at its first movement
// goes on only to the horizontal view (mostly horizontal movement) or the vertical one. Takes the pointer
// drags of both views. Main thread only.
#pragma once

#include "engine/scene/Component.h"
#include "game/ui/DragEvent.h"
#include "game/ui/ScrollRect.h"

class DragEventController : public engine::Component, public DragHandler {
  ENGINE_COMPONENT(DragEventController, "DragEventController")

 public:
  engine::Ref<ScrollRect> mHorizontalScroll;
  engine::Ref<ScrollRect> mVerticalScroll;
  engine::Vec2 beginDragPosition;
  engine::Vec2 currentDragPosition;
  engine::Ref<ScrollRect> mTargetScroll;

  void OnBeginDrag(const DragEvent& e) override;
  void OnDrag(const DragEvent& e) override;
  void OnEndDrag(const DragEvent& e) override;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
};
