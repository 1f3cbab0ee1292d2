// A paged view whose pages are made at run time by copying a sample page into a row: pages are placed
// `eageSpace` from the ends and `pageSpace` apart, inner pages are centred when located, pages can be
// removed, toggles are padded to stay centred, the row can scroll back and forth on its own, and a list
// row of the current page can be brought into view. A drag locks to an axis at its first movement; a
// horizontal one moves a page in the drag's direction (10 steps, two per frame). Takes the pointer drags
// of its scroll view. Main thread only.
#pragma once

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/ui/DragEvent.h"
#include "game/ui/ScrollRect.h"

class UIScrollRectController1 : public engine::Component, public DragHandler {
  ENGINE_COMPONENT(UIScrollRectController1, "UIScrollRectController1")

 public:
  static constexpr float kRowFallback = 210;

  // Template values.
  bool containVerticalMove = false;
  bool horizontalMovePage = true;
  float pageSpace = 0;
  float eageSpace = 0;
  engine::Ref<ScrollRect> mScrollRect;
  float decelerationRate = 0.168f;
  engine::Ref<engine::Node> viewPort;
  engine::Ref<engine::Node> titleSample;
  engine::Ref<engine::Node> horizontalScrollArea;
  engine::Ref<engine::Node> pageSample;
  engine::Ref<engine::Node> togglesLayout;
  engine::Ref<engine::Node> toggleSample;
  float verticalItemHeight = 0;

  // Run-time state.
  int canShowVerticalItemNum = 0;
  int canShowHorizontalPageNum = 0;
  std::vector<engine::Ref<engine::Node>> titles, pages, toggles;
  int pageNum = 0;
  float VerticalitemSpacing = 0;
  int currentPageIndex = 0;
  bool isReady = false;
  bool autoScroll = false;
  float autoScrollTime = 0;
  bool autoScrollOrder = true;
  engine::Vec2 beginDragPosition;
  engine::Vec2 currentDragPosition;

  void SetMaxPageNum(int num);
  std::vector<engine::Ref<engine::Node>>& GetPages() { return pages; }
  void RemovePage(engine::Node* page);
  void SetPageNum(int num);
  void UpdateTogglesLayout(int num);
  void UpdateTitlesAndToggles();
  void LocateTargetVerticalItem(int index, int space, bool playAnim, bool longer);
  void LocateTargetHorizontalItem(int index, int space, bool playAnim, bool longer);
  void SetPageItemsVisible(engine::Vec2 pos);
  void StartAutoScroll(float time);
  void StopAutoScroll();
  void OnBeginDrag(const DragEvent& e) override;
  void OnDrag(const DragEvent& e) override;
  void OnEndDrag(const DragEvent& e) override;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Start() override;

 private:
  float PageWidth() const;
  float RowWidth(int num) const;
  void PlacePages();
  void RefreshVisibility();
  engine::Routine MoveRoutine(engine::Ref<engine::Node> target, int axis, float from, float to, bool longer,
                              bool refreshVisibility);
  engine::Routine AutoScrollRoutine();
  void RestartAutoScroll();

  engine::RoutineId autoScrollRoutine_ = 0;
  engine::RoutineId moveRoutine_[2] = {0, 0};
};
