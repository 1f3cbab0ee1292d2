/*
 * Clones a node tree in two passes. CopyInto builds the new nodes and notes in a map which copy
 * belongs to which source node; Remap then walks the copy and uses the map to redirect references
 * held by toggles and scroll views. The second pass is needed because a widget can refer to a node
 * that is copied after it.
 */
#include "game/ui/NodeCopy.h"

#include <map>

#include "engine/scene/Node.h"

using engine::Node;

namespace {

void CopyInto(const Node* src, Node* dst, std::map<const Node*, Node*>& made) {
  made[src] = dst;
  dst->rect = src->rect;
  dst->localScale = src->localScale;
  dst->rotationZ = src->rotationZ;
  dst->alpha = src->alpha;
  dst->image = src->image;
  dst->text = src->text;
  dst->button = src->button;
  dst->toggle = src->toggle;
  dst->scrollRect = src->scrollRect;
  dst->grid = src->grid;
  dst->fill = src->fill;
  dst->particles = src->particles;
  // Code-set callbacks belong to the original's owners.
  if (dst->button) dst->button->onClick = nullptr;
  if (dst->toggle) dst->toggle->onValueChanged = nullptr;
  if (dst->scrollRect) {
    auto& s = *dst->scrollRect;
    s.onValueChanged = s.onBeginDrag = s.onDrag = s.onEndDrag = nullptr;
  }
  for (auto& child : src->children()) {
    Node* c = dst->AddChild(child->name);
    CopyInto(child.get(), c, made);
    // Set once the child's own subtree is complete.
    c->SetActive(child->activeSelf());
  }
}

void Remap(Node* n, const std::map<const Node*, Node*>& made) {
  auto remap = [&](engine::Ref<Node>& ref) {
    auto it = made.find(ref.get());
    // A toggle graphic inside the subtree becomes its copy; a reference to a node outside is not
    // in the map and keeps pointing to the original.
    if (it != made.end()) ref = it->second;
  };
  if (n->toggle) remap(n->toggle->graphic);
  if (n->scrollRect) remap(n->scrollRect->content);
  for (auto& c : n->children()) Remap(c.get(), made);
}

}  // namespace

// The parent must not be the source or lie inside it, because the copy would then be added to a
// tree that is still being walked.
Node* NodeCopy::Clone(const Node* source, Node* parent) {
  if (!source || !parent) return nullptr;
  Node* copy = parent->AddChild(source->name);
  std::map<const Node*, Node*> made;
  CopyInto(source, copy, made);
  Remap(copy, made);
  copy->SetActive(source->activeSelf());
  return copy;
}
