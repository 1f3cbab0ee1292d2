/*
 * Finds nodes by searching the tree in two directions. At goes down from the roots in reverse draw
 * order and stops at the first hit, which is therefore the topmost one. ClickTarget and
 * ScrollTarget then climb from such a node to the ancestor that handles the input, while Contains
 * and Center convert between canvas and node space.
 */
#include "app/core/HitTest.h"

#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

// An inactive node hides its whole subtree. Children are tried even when the point is outside
// their parent, since they may extend beyond it.
engine::Node* HitIn(engine::Node* node, engine::Vec2 p) {
  if (!node->activeSelf() || node->IsDestroyPending()) return nullptr;
  // Children draw over their parent, later siblings over earlier ones.
  for (size_t i = node->childCount(); i-- > 0;) {
    if (engine::Node* hit = HitIn(node->child(i), p)) return hit;
  }
  if (node->image && node->image->raycastTarget && HitTest::Contains(node, p)) return node;
  return nullptr;
}

engine::Node* HitRoots(const engine::Scene& scene, engine::Vec2 p) {
  const auto& roots = scene.roots();
  for (size_t i = roots.size(); i-- > 0;) {
    if (engine::Node* hit = HitIn(roots[i].get(), p)) return hit;
  }
  return nullptr;
}

}  // namespace

engine::Node* HitTest::At(const engine::SceneManager& scenes, engine::Vec2 canvasPoint) {
  auto& sm = const_cast<engine::SceneManager&>(scenes);
  if (engine::Node* hit = HitRoots(sm.keepAlive(), canvasPoint)) return hit;
  return HitRoots(sm.active(), canvasPoint);
}

// The point is moved into the node's own space, where a rotated rectangle is upright again and a
// plain bounds test is enough.
bool HitTest::Contains(const engine::Node* node, engine::Vec2 canvasPoint) {
  engine::Vec3 local = engine::Layout::WorldToLocal(node, {canvasPoint.x, canvasPoint.y, 0});
  return engine::Layout::LocalRect(node).Contains(local.xy());
}

engine::Vec2 HitTest::Center(const engine::Node* node) {
  engine::Rect r = engine::Layout::LocalRect(node);
  engine::Vec2 c = r.Center();
  return engine::Layout::LocalToWorld(node, {c.x, c.y, 0}).xy();
}

engine::Node* HitTest::ClickTarget(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->parent()) {
    if (n->button || n->toggle) return n;
  }
  return nullptr;
}

// A disabled scroll view is passed over, so an enabled one further out can take the drag.
engine::Node* HitTest::ScrollTarget(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->parent()) {
    if (n->scrollRect && n->scrollRect->enabled) return n;
  }
  return nullptr;
}

bool HitTest::IsWithin(const engine::Node* node, const engine::Node* ancestor) {
  for (const engine::Node* n = node; n; n = n->parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

// Alphas multiply up the tree: two levels at 0.05 give 0.0025, which counts as invisible although
// neither does alone.
bool HitTest::IsVisible(const engine::Node* node) {
  if (!node || !node->activeInHierarchy()) return false;
  float alpha = 1;
  for (const engine::Node* n = node; n; n = n->parent()) {
    if (n->IsDestroyPending()) return false;
    alpha *= n->alpha;
  }
  return alpha > 0.004f;
}

}  // namespace app
