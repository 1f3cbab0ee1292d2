// A scene object: name, active flag, parent and ordered children (sibling order is draw order), a
// rectangle, scale and rotation, optional widgets and components. A node is owned by its parent, or by
// the scene when it is a root. Destroy() takes effect at the end of the frame. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Widgets.h"

namespace engine {

class Component;
class Scene;
class Tween;

class Node : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  std::string name;
  RectTransform rect;
  Vec2 localScale{1, 1};
  float rotationZ = 0;  // degrees, counter-clockwise, about the pivot
  float alpha = 1;      // multiplies the alpha of everything drawn in this subtree

  std::optional<ImageWidget> image;
  std::optional<TextWidget> text;
  std::optional<ButtonWidget> button;
  std::optional<ToggleWidget> toggle;
  std::optional<ScrollRectWidget> scrollRect;
  std::optional<GridLayoutWidget> grid;
  std::optional<FillWidget> fill;
  std::optional<ParticlesWidget> particles;

  // Hierarchy.
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Makes a new child at the end of the children (drawn last, on top).
  Node* AddChild(std::string childName);
  // Moves this node under another parent (null makes it a root of its scene). With keepWorld the node
  // keeps its canvas position and scale.
  void SetParent(Node* newParent, bool keepWorld = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // "A/B/C" below this node; empty path is this node.
  Node* Find(std::string_view path) const;
  std::string Path() const;  // names from the root, joined by "/"
  Scene* scene() const;

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyPending() const { return destroyPending_; }

  // Placement: the pivot's position in the parent's space (origin at the parent's pivot).
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec2 Size() const;        // the rectangle's size in the parent's space
  void SetSize(Vec2 size);  // via sizeDelta, so stretched anchors keep working
  // The node's position and scale on the canvas (origin bottom-left of the 720 x 1280 canvas).
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Vec2 WorldScale() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  void AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Destroys this node and its subtree at the end of the frame.
  void Destroy();

  // Internal: used by Scene and Runtime.
  void SetSceneRoot(Scene* scene) { rootScene_ = scene; }
  void DetachFromParent(std::unique_ptr<Node>& out);
  void AdoptChild(std::unique_ptr<Node> child, int index = -1);
  void MarkDestroyPending();
  void RunAwake();  // Awake + OnEnable of components that have not woken, where active in hierarchy

 private:
  size_t SiblingCount() const;
  void PropagateActive(bool nowActive);
  Vec2 ParentSize() const;

  bool activeSelf_ = true;
  bool destroyPending_ = false;
  Node* parent_ = nullptr;
  Scene* rootScene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& ch : children_) {
    if (!includeInactive && !ch->activeSelf()) continue;
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
