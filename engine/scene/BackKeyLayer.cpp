#include "engine/scene/BackKeyLayer.h"

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The last layer that is up below n, in drawing order (parents before children, siblings in order).
void FindTop(const Node& n, const Component*& top) {
  if (!n.activeSelf() || n.IsDestroyPending()) return;
  for (const auto& c : n.components()) {
    const auto* layer = dynamic_cast<const BackKeyLayer*>(c.get());
    if (layer && c->isActiveAndEnabled() && layer->TakesBackKey()) top = c.get();
  }
  for (const auto& child : n.children()) FindTop(*child, top);
}

}  // namespace

bool BackKeyLayer::IsFor(const Component* layer) {
  Runtime* rt = Runtime::CurrentOrNull();
  if (!layer || !rt || !rt->input().GetBackKeyDown()) return false;
  const Component* top = nullptr;
  for (Scene* s : {&rt->scenes().active(), &rt->scenes().keepAlive()}) {
    for (const auto& root : s->roots()) FindTop(*root, top);
  }
  return top == layer;
}

}  // namespace engine
