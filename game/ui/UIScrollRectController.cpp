/*
 * Drives a paged row by handing one ScrollRect whichever content the current drag has chosen.
 * Start lays out the pages and fills pagePositions, the normalized stop of each page, before it
 * asks for the first snap, because a snap ends at once while that list is empty. OnBeginDrag takes
 * the view's content away, OnDrag gives it the row or the current list, and OnEndDrag turns a row
 * drag into a snap. The current index is set at the end of a snap, so an interrupted one leaves
 * the old page current.
 */
#include "game/ui/UIScrollRectController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldBinder.h"

namespace {
void SetActive(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}
}  // namespace

void UIScrollRectController::Bind(engine::FieldBinder& b) {
  b.Value("containVertical", containVertical);
  b.Component("mScrollRect", mScrollRect);
  b.Node("horizontalScrollArea", horizontalScrollArea);
  b.Nodes("verticalScrollAreas", verticalScrollAreas);
  b.Nodes("ui_Titles", ui_Titles);
  b.Nodes("ui_Toggles", ui_Toggles);
  b.Value("itemSpacing", itemSpacing);
  b.Value("itemHeight", itemHeight);
}

void UIScrollRectController::Awake() {
  if (!mScrollRect && node()) mScrollRect = node()->GetComponent<ScrollRect>();
  if (mScrollRect) mScrollRect->SetDragReceiver(this);
}

void UIScrollRectController::Start() {
  // The listener holds a Ref and tests it on each call, since the view may still call it after
  // this component is gone.
  if (containVertical && mScrollRect)
    mScrollRect->AddValueChangedListener([self = engine::Ref<UIScrollRectController>(this)](engine::Vec2 p) {
      if (self) self->SetPageItemsVisible(p);
    });
  SetPageNum(static_cast<int>(verticalScrollAreas.size()));
  MoveToPageIndex(0);
}

void UIScrollRectController::SetPageNum(int num) {
  for (size_t i = 0; i < verticalScrollAreas.size(); ++i) {
    engine::Node* area = verticalScrollAreas[i].get();
    if (!area) continue;
    area->rect.anchoredPosition.x = static_cast<float>(i) * kPageWidth;
    area->rect.anchoredPosition.y = 0;
    area->SetActive(static_cast<int>(i) < num);
  }
  if (engine::Node* row = horizontalScrollArea.get())
    row->SetSize({static_cast<float>(num) * kPageWidth, row->Size().y});
  pagePositions.clear();
  // A single page needs its own branch because num - 1 would be a zero divisor. Three pages give
  // the stops 0, 0.5 and 1, which fall on page edges when the view is 720 wide.
  if (num == 1) {
    pagePositions.push_back(0);
  } else {
    for (int i = 0; i < num; ++i)
      pagePositions.push_back(static_cast<float>(i) / static_cast<float>(num - 1));
  }
  if (containVertical) StartRoutine(VisibilityRoutine());
}

void UIScrollRectController::MoveToPageIndex(int index) {
  // A new snap replaces one still running, so two never fight over the row.
  if (snap_) StopRoutine(snap_);
  snap_ = StartRoutine(SnapRoutine(index));
}

// Each step covers the fraction t of the distance still left, not of the whole way, so the row
// slows down: from a distance of 1, what remains is 0.5, 0.2, 0.06, 0.012, 0.0012 and then 0. The
// index is clamped here, so callers may ask for a page just outside the range.
engine::Routine UIScrollRectController::SnapRoutine(int index) {
  const int count = static_cast<int>(pagePositions.size());
  if (count == 0) co_return;
  index = std::clamp(index, 0, count - 1);
  for (int step = 5; step <= 10; ++step) {
    const float t = static_cast<float>(step) / 10.0f;
    ScrollRect* view = mScrollRect.get();
    if (!view) co_return;
    if (!view->content()) {
      // The drag that owned the row is gone: put the row back on the page it was on.
      view->SetNormalizedPositionOf(horizontalScrollArea.get(), pagePositions[currentPagePositionsIndex], 0);
      co_return;
    }
    // The row moves, whichever list the last drag scrolled.
    engine::Node* row = horizontalScrollArea.get();
    const float present = view->NormalizedPositionOf(row).x;
    view->SetNormalizedPositionOf(row, present + (pagePositions[index] - present) * t, 0);
    if (step == 10 && view->content() == row) view->StopMovement();
    co_await engine::EndOfFrame();
  }
  currentPagePositionsIndex = index;
  UpdateTitlesAndToggles();
}

// Hides everything first, then shows the current title, one toggle per page, and the first child
// of the current toggle as its mark. An index past the end of a list shows nothing from it.
void UIScrollRectController::UpdateTitlesAndToggles() {
  if (!ui_Titles.empty()) {
    for (auto& t : ui_Titles) SetActive(t.get(), false);
    if (currentPagePositionsIndex < static_cast<int>(ui_Titles.size()))
      SetActive(ui_Titles[currentPagePositionsIndex].get(), true);
  }
  for (auto& t : ui_Toggles) {
    if (!t) continue;
    t->SetActive(false);
    SetActive(t->child(0), false);
  }
  for (size_t i = 0; i < ui_Toggles.size() && i < pagePositions.size(); ++i)
    SetActive(ui_Toggles[i].get(), true);
  if (currentPagePositionsIndex < static_cast<int>(ui_Toggles.size()))
    if (engine::Node* t = ui_Toggles[currentPagePositionsIndex].get()) SetActive(t->child(0), true);
}

// The gap between two stops is one page, so with 3 pages the least move is 0.5 * 0.01 = 0.005.
// Below two pages there is no second stop to measure by.
bool UIScrollRectController::CanMove(float xPosDiff) const {
  if (pagePositions.size() <= 1) return false;
  return std::fabs(xPosDiff) >= (pagePositions[1] - pagePositions[0]) * 0.01f;
}

// Both axis flags off means that no axis is chosen yet, which is the state OnDrag tests for.
// Clearing the content also makes a running snap give up at its next step.
void UIScrollRectController::OnBeginDrag(const DragEvent& e) {
  beginDragPosition = e.position;
  ScrollRect* view = mScrollRect.get();
  if (!view) return;
  view->SetHorizontal(false);
  view->SetVertical(false);
  view->SetContent(nullptr);
  view->SetViewEnabled(false);
}

void UIScrollRectController::OnDrag(const DragEvent& e) {
  currentDragPosition = e.position;
  ScrollRect* view = mScrollRect.get();
  if (!view) return;
  if (!view->horizontal() && !view->vertical()) {
    const engine::Vec2 d = currentDragPosition - beginDragPosition;
    // A movement of no length has no direction, so the choice waits for a later event. Equal x and
    // y go to the list.
    if (d.x * d.x + d.y * d.y >= 1e-10f) {
      if (std::fabs(d.x) > std::fabs(d.y)) {
        view->SetContent(horizontalScrollArea.get());
        view->SetHorizontal(true);
      } else {
        const int page = currentPagePositionsIndex;
        if (page >= 0 && page < static_cast<int>(verticalScrollAreas.size()))
          view->SetContent(verticalScrollAreas[page].get());
        view->SetVertical(true);
      }
      // The view was not told when the drag began, so the event that fixes the axis serves as its
      // start and must reach it before OnDrag.
      if (view->content()) {
        view->SetViewEnabled(true);
        view->OnBeginDrag(e);
      }
    }
  }
  if (view->content()) view->OnDrag(e);
}

void UIScrollRectController::OnEndDrag(const DragEvent& e) {
  beginDragPosition = {};
  currentDragPosition = {};
  ScrollRect* view = mScrollRect.get();
  if (!view || !view->content()) return;
  view->OnEndDrag(e);
  if (!view->horizontal() || pagePositions.empty()) return;
  const int current = std::clamp(currentPagePositionsIndex, 0, static_cast<int>(pagePositions.size()) - 1);
  const float diff = view->horizontalNormalizedPosition() - pagePositions[current];
  // With 3 pages and page 1 current (stop 0.5), letting go at 0.52 leads to page 2, and at 0.502
  // back to page 1.
  int target = current;
  if (CanMove(diff)) target = diff > 0 ? current + 1 : current - 1;
  MoveToPageIndex(target);
}

void UIScrollRectController::SetPageItemsVisible(engine::Vec2 pos) {
  StartRoutine(VisibilityRoutine());
}

// Handles one list per frame to spread the work. With a unit of 210, a list scrolled to y = 630
// starts at row 3 and shows rows 3 to 10. Only the first child of a row is switched; the row node
// itself is left as it is.
engine::Routine UIScrollRectController::VisibilityRoutine() {
  const float unit = itemSpacing + itemHeight > 0 ? itemSpacing + itemHeight : kRowFallback;
  for (size_t a = 0; a < verticalScrollAreas.size(); ++a) {
    if (a > 0) co_await engine::NextFrame();
    engine::Node* area = verticalScrollAreas[a].get();
    if (!area) continue;
    int row = static_cast<int>(area->rect.anchoredPosition.y / unit);
    if (row < 0) row = 0;
    for (size_t i = 0; i < area->childCount(); ++i) {
      engine::Node* cell = area->child(i)->child(0);
      const int idx = static_cast<int>(i);
      SetActive(cell, idx >= row && idx < row + kVisibleRows);
    }
  }
}
