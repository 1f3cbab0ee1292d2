#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

Node::~Node() {
  // Children first, then our components, so a component never outlives the nodes it may point into.
  children_.clear();
  components_.clear();
}

Node* Node::AddChild(std::string childName) {
  auto child = std::make_unique<Node>(std::move(childName));
  Node* raw = child.get();
  AdoptChild(std::move(child));
  return raw;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->rootScene_;
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->activeSelf_) return false;
  }
  return true;
}

void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
  child->parent_ = this;
  // Only a root stores its scene; a child finds it by climbing in scene(), so a stale pointer must
  // not stay here.
  child->rootScene_ = nullptr;
  // A negative index, or one past the end, appends.
  if (index < 0 || index > static_cast<int>(children_.size())) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
}

void Node::DetachFromParent(std::unique_ptr<Node>& out) {
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    if (it != siblings.end()) {
      out = std::move(*it);
      siblings.erase(it);
    }
    parent_ = nullptr;
  } else if (rootScene_) {
    out = rootScene_->ReleaseRoot(this);
    rootScene_ = nullptr;
  }
}

void Node::SetParent(Node* newParent, bool keepWorld) {
  // Nothing to do for the same parent, or for a root asked to become a root. A node with neither
  // parent nor scene goes on to the ownership error below.
  if (newParent == parent_ && (newParent || rootScene_)) return;
  for (Node* n = newParent; n; n = n->parent_) {
    if (n == this) {
      Log::Error("Node::SetParent: '" + name + "' cannot become a child of its own subtree");
      return;
    }
  }
  // These values are read through the old ancestors, so they must be taken before the node is
  // detached.
  Vec3 worldPos = WorldPosition();
  Vec2 worldScale = WorldScale();
  bool wasActive = activeInHierarchy();
  Scene* oldScene = scene();
  std::unique_ptr<Node> self;
  DetachFromParent(self);
  // Until a new owner adopts it, self is the pointer that keeps this node alive.
  if (!self) {
    Log::Error("Node::SetParent: '" + name + "' is not owned by a parent or a scene");
    return;
  }
  if (newParent) {
    newParent->AdoptChild(std::move(self));
  } else if (oldScene) {
    oldScene->AdoptRoot(std::move(self));
  } else {
    Log::Error("Node::SetParent: '" + name + "' has no scene to become a root of");
    return;
  }
  if (keepWorld) {
    Vec2 parentScale = newParent ? newParent->WorldScale() : Vec2{1, 1};
    // A world scale of 2 under a parent whose world scale is 4 needs a local scale of 0.5. A zero
    // parent scale cannot be divided out, so 1 is used.
    localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 1,
                  parentScale.y != 0 ? worldScale.y / parentScale.y : 1};
    SetWorldPosition(worldPos);
  }
  bool nowActive = activeInHierarchy();
  // Moving between two active parents, or two inactive ones, runs no hooks.
  if (wasActive != nowActive && scene()) PropagateActive(nowActive);
}

size_t Node::SiblingCount() const {
  if (parent_) return parent_->children_.size();
  if (rootScene_) return rootScene_->roots().size();
  return 1;
}

int Node::GetSiblingIndex() const {
  if (parent_) {
    auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i].get() == this) return static_cast<int>(i);
    }
  } else if (rootScene_) {
    return rootScene_->RootIndex(this);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  int count = static_cast<int>(SiblingCount());
  index = std::clamp(index, 0, count - 1);
  if (parent_) {
    auto& s = parent_->children_;
    int from = GetSiblingIndex();
    if (from == index) return;
    auto owned = std::move(s[from]);
    // Removing first makes index the final position: moving A to 2 in [A, B, C] leaves [B, C], and
    // inserting at 2 gives [B, C, A].
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(owned));
  } else if (rootScene_) {
    rootScene_->MoveRoot(this, index);
  }
}

// Follows the path one name at a time; an empty path gives this node. The first child with a
// matching name is taken without backtracking, so "A/B" fails when the first A has no B, even if a
// second A has one.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& c : n->children_) {
      if (c->name == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

std::string Node::Path() const {
  std::string p = name;
  for (const Node* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
  return p;
}

void Node::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  bool nowActive = activeInHierarchy();
  // Under an inactive ancestor only the node's own flag changes; hooks wait until the ancestor is
  // activated.
  if (wasActive != nowActive && scene()) PropagateActive(nowActive);
}

void Node::PropagateActive(bool nowActive) {
  if (destroyPending_) return;
  Runtime* rt = Runtime::CurrentOrNull();
  if (nowActive) {
    // What is shown or made now gets its first update in the next frame, input or not.
    if (rt && !components_.empty()) rt->RequestNextFrame();
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->awoken) {
        c->awoken = true;
        c->Awake();
      }
      if (c->enabled() && !c->enabledCalled) {
        c->enabledCalled = true;
        c->OnEnable();
      }
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabledCalled) {
        c->enabledCalled = false;
        c->OnDisable();
      }
      if (rt && c->routineCount > 0) {
        rt->routines().StopOwnedBy(c);
        c->routineCount = 0;
      }
    }
  }
  // Children may be added or removed by the hooks: walk by index.
  // An inactive child was not active before and is not now: its subtree is unaffected.
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i]->activeSelf_) children_[i]->PropagateActive(nowActive);
  }
}

void Node::RunAwake() {
  // Wakes components that were attached while the subtree had no scene, when AttachComponent runs
  // no hooks.
  if (activeInHierarchy() && scene()) PropagateActive(true);
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->SetNode(this);
  components_.push_back(std::move(component));
  if (scene() && activeInHierarchy() && !destroyPending_) {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->RequestNextFrame();
    c->awoken = true;
    c->Awake();
    if (c->enabled() && !c->enabledCalled && c->node() == this && !destroyPending_) {
      c->enabledCalled = true;
      c->OnEnable();
    }
  }
}

void Node::MarkDestroyPending() {
  destroyPending_ = true;
  for (auto& c : children_) c->MarkDestroyPending();
}

void Node::Destroy() {
  if (destroyPending_) return;
  // The whole subtree is marked at once, so a later Destroy on a descendant returns early and is
  // not queued separately.
  MarkDestroyPending();
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->QueueDestroy(this);
}

Vec2 Node::ParentSize() const {
  return parent_ ? parent_->Size() : Layout::CanvasSize();
}

Vec2 Node::Size() const {
  // Recurses up to the root, whose parent size is the canvas, so a change in an ancestor's size
  // shows on the next call.
  Vec2 ps = ParentSize();
  Rect r = rect.InParent({0, 0, ps.x, ps.y});
  return {r.w, r.h};
}

void Node::SetSize(Vec2 size) {
  Vec2 ps = ParentSize();
  // The anchors already give the node a share of the parent's size, and sizeDelta holds the rest:
  // a width of 600 stretched across a parent of 720 needs -120. With equal anchors sizeDelta is
  // the size itself.
  float stretchX = ps.x * (rect.anchorMax.x - rect.anchorMin.x);
  float stretchY = ps.y * (rect.anchorMax.y - rect.anchorMin.y);
  rect.sizeDelta = {size.x - stretchX, size.y - stretchY};
}

Vec3 Node::localPosition() const {
  Vec2 ps = ParentSize();
  Vec2 parentPivot = parent_ ? parent_->rect.pivot : Vec2{0, 0};
  // The parent's rectangle is placed with its pivot at the origin, so the result is this node's
  // pivot measured from the parent's pivot. For a root the origin is the canvas corner.
  Rect r = rect.InParent({-ps.x * parentPivot.x, -ps.y * parentPivot.y, ps.x, ps.y});
  return {r.x + r.w * rect.pivot.x, r.y + r.h * rect.pivot.y, rect.anchoredPosition.z};
}

void Node::SetLocalPosition(Vec3 p) {
  Vec3 current = localPosition();
  // anchoredPosition is relative to the anchors, so the difference is added: going from x 100 to
  // 130 adds 30 wherever the anchors are.
  rect.anchoredPosition.x += p.x - current.x;
  rect.anchoredPosition.y += p.y - current.y;
  rect.anchoredPosition.z = p.z;
}

Vec2 Node::WorldScale() const {
  Vec2 s = localScale;
  for (const Node* n = parent_; n; n = n->parent_) s = s * n->localScale;
  return s;
}

Vec3 Node::WorldPosition() const {
  return Layout::LocalToWorld(parent_, localPosition());
}

void Node::SetWorldPosition(Vec3 p) {
  SetLocalPosition(Layout::WorldToLocal(parent_, p));
}

}  // namespace engine
