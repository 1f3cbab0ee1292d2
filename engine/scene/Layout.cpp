/*
 * Maps points between node spaces and the canvas by following the parent chain, passing z through
 * unchanged. The canvas size is one shared value, which root nodes use as their parent size.
 */
#include "engine/scene/Layout.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"

namespace engine {
namespace {
Vec2 canvasSize{720, 1280};

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 Layout::CanvasSize() {
  return canvasSize;
}
void Layout::SetCanvasSize(Vec2 size) {
  canvasSize = size;
}

Vec3 Layout::LocalToWorld(const Node* space, Vec3 p) {
  Vec2 q = p.xy();
  for (const Node* n = space; n; n = n->parent()) {
    Vec3 lp = n->localPosition();
    // Scale, then rotate, then move: (1, 0) with scale 2, rotation 90 and position (10, 5) becomes
    // (10, 7).
    q = Rotate(q * n->localScale, n->rotationZ) + lp.xy();
  }
  return {q.x, q.y, p.z};
}

Vec3 Layout::WorldToLocal(const Node* space, Vec3 p) {
  if (!space) return p;
  Vec3 inParent = WorldToLocal(space->parent(), p);
  Vec3 lp = space->localPosition();
  // Undoes the steps of LocalToWorld in reverse order, starting from the outermost ancestor.
  Vec2 q = Rotate(inParent.xy() - lp.xy(), -space->rotationZ);
  // A zero scale cannot be undone, so that axis yields 0 instead of a division by zero.
  q = {space->localScale.x != 0 ? q.x / space->localScale.x : 0,
       space->localScale.y != 0 ? q.y / space->localScale.y : 0};
  return {q.x, q.y, p.z};
}

Transform2D Layout::NodeToCanvas(const Node* node) {
  Transform2D t;
  // Subtracting the mapped origin from the two mapped unit points leaves axes that carry the
  // rotation and scale of the whole chain.
  Vec3 o = LocalToWorld(node, {0, 0, 0});
  Vec3 ax = LocalToWorld(node, {1, 0, 0});
  Vec3 ay = LocalToWorld(node, {0, 1, 0});
  t.origin = o.xy();
  t.axisX = ax.xy() - o.xy();
  t.axisY = ay.xy() - o.xy();
  return t;
}

Rect Layout::LocalRect(const Node* node) {
  Vec2 size = node->Size();
  return {-size.x * node->rect.pivot.x, -size.y * node->rect.pivot.y, size.x, size.y};
}

}  // namespace engine
