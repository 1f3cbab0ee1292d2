#include "engine/scene/BackKeyLayer.h"

#include <cstdint>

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
  // The top is chosen once per frame, at the first ask: a layer that the press closes must not hand
  // the same press to the one it uncovers.
  static const Runtime* chosenBy = nullptr;
  static uint64_t chosenFrame = 0;
  static Ref<Component> chosen;
  if (chosenBy != rt || chosenFrame != rt->clock().frameCount()) {
    const Component* top = nullptr;
    for (Scene* s : {&rt->scenes().active(), &rt->scenes().keepAlive()}) {
      for (const auto& root : s->roots()) FindTop(*root, top);
    }
    chosenBy = rt;
    chosenFrame = rt->clock().frameCount();
    chosen = Ref<Component>(const_cast<Component*>(top));
  }
  return chosen.get() == layer;
}

}  // namespace engine
