/*
 * Positions grid children by writing their RectTransforms, from which the node geometry is then
 * derived. The walk lays out a parent before its children, since a nested grid's size may come
 * from the cell its parent gave it.
 */
#include "engine/scene/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
void Walk(Node* n) {
  if (!n->activeSelf() || n->IsDestroyPending()) return;
  if (n->grid) GridLayout::Apply(n);
  for (size_t i = 0; i < n->childCount(); ++i) Walk(n->child(i));
}
}  // namespace

void GridLayout::Apply(Node* node) {
  if (!node || !node->grid) return;
  const GridLayoutWidget& g = *node->grid;
  Vec2 size = node->Size();
  Vec2 step{g.cellSize.x + g.spacing.x, g.cellSize.y + g.spacing.y};
  // Along the filling direction: the fixed count, or as many cells as fit the free extent.
  int count = g.constraintCount;
  if (count <= 0) {
    float room = g.horizontal ? size.y - g.padding.y : size.x - g.padding.x;
    float cell = g.horizontal ? step.y : step.x;
    // The last cell needs no spacing after it, so one spacing is added to the room: width 720,
    // padding 10, cell 100 and spacing 20 give 730 / 120, so 6 cells.
    count = cell > 0 ? std::max(1, static_cast<int>(std::floor(
                                       (room + (g.horizontal ? g.spacing.y : g.spacing.x)) / cell)))
                     : 1;
  }
  int index = 0;
  for (auto& child : node->children()) {
    if (!child->activeSelf() || child->IsDestroyPending()) continue;
    // With count 3, index 5 goes to column 1, row 2 when horizontal, and to column 2, row 1
    // otherwise.
    int col = g.horizontal ? index / count : index % count;
    int row = g.horizontal ? index % count : index / count;
    ++index;
    RectTransform& r = child->rect;
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = g.cellSize;
    float left = g.padding.x + col * step.x;
    float top = g.padding.y + row * step.y;
    // Positions count from the parent's upper left corner with y pointing up: top 10, cell height
    // 100 and pivot 0.5 give y = -60.
    r.anchoredPosition = {left + g.cellSize.x * r.pivot.x, -(top + g.cellSize.y * (1 - r.pivot.y)),
                          r.anchoredPosition.z};
  }
}

void GridLayout::ApplyAll(SceneManager& scenes) {
  for (Scene* s : {&scenes.active(), &scenes.keepAlive()}) {
    for (auto& root : s->roots()) Walk(root.get());
  }
}

}  // namespace engine
