/*
 * Steers one pointer drag to one of two scroll views. Awake makes this object the drag receiver of
 * both; a begin goes to both, the first real movement picks mTargetScroll, and later events go to
 * that view alone until the end clears the choice.
 */
#include "game/ui/DragEventController.h"

#include <cmath>

#include "engine/scene/FieldBinder.h"

void DragEventController::Bind(engine::FieldBinder& b) {
  b.Component("mHorizontalScroll", mHorizontalScroll);
  b.Component("mVerticalScroll", mVerticalScroll);
}

void DragEventController::Awake() {
  if (mHorizontalScroll) mHorizontalScroll->SetDragReceiver(this);
  if (mVerticalScroll) mVerticalScroll->SetDragReceiver(this);
}

void DragEventController::OnBeginDrag(const DragEvent& e) {
  beginDragPosition = e.position;
  currentDragPosition = e.position;
  // Each drag must choose afresh, so a target from an earlier one is dropped.
  mTargetScroll.reset();
  if (mHorizontalScroll) mHorizontalScroll->OnBeginDrag(e);
  if (mVerticalScroll) mVerticalScroll->OnBeginDrag(e);
}

void DragEventController::OnDrag(const DragEvent& e) {
  currentDragPosition = e.position;
  if (!mTargetScroll) {
    const engine::Vec2 d = currentDragPosition - beginDragPosition;
    // The limit is on the squared distance, so movement under 0.00001 units does not choose yet.
    if (d.x * d.x + d.y * d.y >= 1e-10f) {
      // The larger distance from the start wins: (6, 4) goes to the horizontal view, (-3, 5) to
      // the vertical one. A tie such as (3, 3) goes to the vertical view.
      mTargetScroll = std::fabs(d.x) > std::fabs(d.y) ? mHorizontalScroll : mVerticalScroll;
      // The view not chosen ends its drag now, or it would stay held (no inertia, no spring back).
      ScrollRect* other =
          mTargetScroll == mHorizontalScroll ? mVerticalScroll.get() : mHorizontalScroll.get();
      if (other && other != mTargetScroll.get()) other->OnEndDrag(e);
    }
  }
  if (mTargetScroll) mTargetScroll->OnDrag(e);
}

void DragEventController::OnEndDrag(const DragEvent& e) {
  if (mTargetScroll) {
    mTargetScroll->OnEndDrag(e);
  } else {
    // A drag that never moved: both views were started, both end.
    if (mHorizontalScroll) mHorizontalScroll->OnEndDrag(e);
    if (mVerticalScroll) mVerticalScroll->OnEndDrag(e);
  }
  beginDragPosition = {};
  currentDragPosition = {};
  mTargetScroll.reset();
}
