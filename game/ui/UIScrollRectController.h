// The paged view of the mode, level and achievement screens: a row of fixed page areas 720 units apart in
// one scroll view that serves both axes. A drag locks to an axis at its first movement (the row for a
// mostly horizontal one, the current page's list otherwise); a horizontal drag snaps in six end-of-frame
// steps to the next or previous page when it moved at least a hundredth of a page, else back. Titles and
// toggles mark the current page; each list keeps an 8-row window of rows visible. Takes the pointer
// drags of its scroll view. Main thread only.
#pragma once

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/ui/DragEvent.h"
#include "game/ui/ScrollRect.h"

class UIScrollRectController : public engine::Component, public DragHandler {
  ENGINE_COMPONENT(UIScrollRectController, "UIScrollRectController")

 public:
  static constexpr float kPageWidth = 720;
  static constexpr float kRowFallback = 210;  // row height when spacing + height is not positive
  static constexpr int kVisibleRows = 8;

  bool containVertical = false;
  engine::Ref<ScrollRect> mScrollRect;
  engine::Ref<engine::Node> horizontalScrollArea;
  std::vector<engine::Ref<engine::Node>> verticalScrollAreas;
  std::vector<engine::Ref<engine::Node>> ui_Titles;
  std::vector<engine::Ref<engine::Node>> ui_Toggles;
  float itemSpacing = 0;
  float itemHeight = 0;
  std::vector<float> pagePositions;
  int currentPagePositionsIndex = 0;
  engine::Vec2 beginDragPosition;
  engine::Vec2 currentDragPosition;

  void SetPageNum(int num);
  void MoveToPageIndex(int index);
  void OnBeginDrag(const DragEvent& e) override;
  void OnDrag(const DragEvent& e) override;
  void OnEndDrag(const DragEvent& e) override;
  void SetPageItemsVisible(engine::Vec2 pos);
  void UpdateTitlesAndToggles();
  bool CanMove(float xPosDiff) const;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Start() override;

 private:
  engine::Routine SnapRoutine(int index);
  engine::Routine VisibilityRoutine();
  engine::RoutineId snap_ = 0;
};
