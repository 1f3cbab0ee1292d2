// A node's rectangle in its parent: anchors, anchored position, size delta and pivot, as phone UI
// engines lay out. Plain data; `Layout` turns it into canvas rectangles.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec3 anchoredPosition;  // the pivot's offset from the anchor reference point
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // The rectangle in the parent's local space (origin at the parent's pivot) for a parent of this size.
  Rect InParent(Rect parentRect) const {
    Vec2 amin{parentRect.x + parentRect.w * anchorMin.x, parentRect.y + parentRect.h * anchorMin.y};
    Vec2 amax{parentRect.x + parentRect.w * anchorMax.x, parentRect.y + parentRect.h * anchorMax.y};
    Vec2 size{amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
    Vec2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    Vec2 pivotPos{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y};
    return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
  }
};

}  // namespace engine
