/*
 * Feeds the viewport, then the node trees of the active and keep-alive scenes, depth first into
 * one Digest, so order counts as well as values. Walk hands each parent's transform and alpha
 * down, so moving or fading an ancestor shows even where a child's own fields stay the same.
 */
#include "app/frontend/FrameFingerprint.h"

#include "app/frontend/Digest.h"
#include "app/frontend/Renderer.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace frontend {
namespace {

void Walk(Digest& d, const engine::Node& node, const engine::Transform2D& parent, float alpha) {
  if (!node.activeSelf() || node.IsDestroyPending()) return;
  const float a = alpha * node.alpha;
  // Alpha multiplies down the tree: 0.04 inside 0.04 gives 0.0016, so that subtree adds nothing.
  if (a <= 0.002f) return;
  const engine::Transform2D t = Renderer::ChildTransform(parent, node);
  const engine::Rect r = engine::Layout::LocalRect(&node);
  d.Add(&node);  // a node drawn in another place of the order draws differently
  d.Add(a);
  d.Add(t.origin);
  d.Add(t.axisX);
  d.Add(t.axisY);
  d.Add4(r.x, r.y, r.w, r.h);
  d.AddWidgets(node);
  d.Add(node.scrollRect.has_value());
  // Fed before the children, so the same nodes nested differently give a different sequence.
  d.Add(node.childCount());
  for (size_t i = 0; i < node.childCount(); ++i) Walk(d, *node.child(i), t, a);
}

}  // namespace

uint64_t FrameFingerprint(engine::SceneManager& scenes, SDL_Rect viewport) {
  Digest d;
  d.Add4(static_cast<float>(viewport.x), static_cast<float>(viewport.y), static_cast<float>(viewport.w),
         static_cast<float>(viewport.h));
  const engine::Transform2D canvas;
  for (engine::Scene* s : {&scenes.active(), &scenes.keepAlive()}) {
    d.Add(s->roots().size());
    for (const auto& root : s->roots()) Walk(d, *root, canvas, 1);
  }
  return d.value();
}

}  // namespace frontend
