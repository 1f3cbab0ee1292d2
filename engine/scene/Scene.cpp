/*
 * Keeps root nodes in order and moves their ownership between scenes, and replaces the active
 * scene on request. Load requests only join a pending list; the runtime marks them ready in its
 * routine phase and lets at most one switch happen at the end of a frame. Roots moved to the
 * keep-alive scene are untouched by a switch, because only the active scene is replaced.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Teardown.h"

namespace engine {

Scene::~Scene() {
  // Hooks first, while every object still exists; then delete.
  for (auto& root : roots_) TeardownNode(root.get());
  roots_.clear();
}

Node* Scene::CreateRoot(std::string nodeName) {
  auto root = std::make_unique<Node>(std::move(nodeName));
  // Roots cover the canvas, the way a screen canvas does.
  root->rect.anchorMin = {0, 0};
  root->rect.anchorMax = {1, 1};
  root->rect.sizeDelta = {0, 0};
  Node* raw = root.get();
  AdoptRoot(std::move(root));
  return raw;
}

Node* Scene::FindRoot(std::string_view nodeName) const {
  for (auto& r : roots_) {
    if (r->name == nodeName && !r->IsDestroyPending()) return r.get();
  }
  return nullptr;
}

// An index outside the list, such as the default -1, appends the root.
void Scene::AdoptRoot(std::unique_ptr<Node> root, int index) {
  root->SetSceneRoot(this);
  if (index < 0 || index > static_cast<int>(roots_.size())) {
    roots_.push_back(std::move(root));
  } else {
    roots_.insert(roots_.begin() + index, std::move(root));
  }
}

// Ownership passes to the caller, so dropping the result deletes the node. Returns null when the
// node is not a root of this scene.
std::unique_ptr<Node> Scene::ReleaseRoot(Node* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  owned->SetSceneRoot(nullptr);
  return owned;
}

int Scene::RootIndex(const Node* root) const {
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i].get() == root) return static_cast<int>(i);
  }
  return -1;
}

void Scene::MoveRoot(Node* root, int index) {
  int from = RootIndex(root);
  if (from < 0) return;
  auto owned = std::move(roots_[from]);
  roots_.erase(roots_.begin() + from);
  // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D,
  // and an index of 9 is clamped to 3, the end.
  index = std::clamp(index, 0, static_cast<int>(roots_.size()));
  roots_.insert(roots_.begin() + index, std::move(owned));
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")),
      keepAlive_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  // The active scene goes first, so its OnDestroy hooks run while the kept roots still exist.
  active_.reset();
  keepAlive_.reset();
}

void SceneManager::Register(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return false;
  }
  // Like the engine this stands in for, the switch happens at the end of the frame.
  auto op = std::make_shared<AsyncOperation>();
  // Starts out ready, so a request made after this frame's StepLoads can still switch in the same
  // frame. The operation is not returned, so the caller cannot hold activation back.
  op->progress = 0.9f;
  pending_.push_back(PendingLoad{name, op});
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    op->progress = 1;
    op->isDone = true;
    return op;
  }
  // Progress starts at 0, so a request made after this frame's StepLoads becomes ready in the next
  // frame.
  pending_.push_back(PendingLoad{name, op});
  return op;
}

void SceneManager::DontDestroyOnLoad(Node* node) {
  if (!node) return;
  while (node->parent()) node = node->parent();  // only whole roots can be kept
  if (node->scene() == keepAlive_.get()) return;
  if (Scene* s = node->scene()) {
    if (auto owned = s->ReleaseRoot(node)) keepAlive_->AdoptRoot(std::move(owned));
  }
}

// "A/B/C" looks for "B/C" below a root named A; without a slash the rest is empty and the root
// itself is returned. When roots share a name, the search goes on until one of them contains the
// rest.
Node* SceneManager::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Scene* s : {active_.get(), keepAlive_.get()}) {
    for (auto& r : s->roots()) {
      if (r->name != rootName || r->IsDestroyPending()) continue;
      if (Node* n = r->Find(rest)) return n;
    }
  }
  return nullptr;
}

void SceneManager::StepLoads() {
  // Building a scene is in memory and quick: a load is ready (held at 0.9) on the frame it was asked for.
  for (auto& p : pending_) p.op->progress = 0.9f;
}

// Takes the first load that is ready and allowed, so one held back does not block those behind it:
// with A held and B ready, B switches and A stays pending.
void SceneManager::ActivatePending() {
  for (size_t i = 0; i < pending_.size(); ++i) {
    PendingLoad& p = pending_[i];
    if (p.op->progress >= 0.9f && p.op->allowSceneActivation) {
      // Moved out of the list before Switch, because a hook or builder may request another load
      // and reallocate pending_, leaving p dangling.
      PendingLoad done = std::move(p);
      pending_.erase(pending_.begin() + i);
      Switch(done.name);
      done.op->progress = 1;
      done.op->isDone = true;
      return;  // one switch per frame
    }
  }
}

// The new, still empty scene becomes active before the old one is torn down, so an OnDestroy hook
// that asks for the active scene gets the new one. The builder runs last, once the old roots are
// gone. The name must be registered, which both load functions check before queuing.
void SceneManager::Switch(const std::string& name) {
  auto old = std::move(active_);
  active_ = std::make_unique<Scene>(name);
  old.reset();  // tears the old roots down (OnDisable, OnDestroy) and deletes them
  builders_[name](*active_);
}

}  // namespace engine
