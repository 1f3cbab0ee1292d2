// A loaded scene: its root nodes, in order. The runtime's `SceneManager` holds the active scene and the
// keep-alive set of roots that survive scene changes, loads scenes by name (asynchronously, with held-back
// activation) and finds objects by type. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();

  const std::string& name() const { return name_; }
  // A new root covering the canvas.
  Node* CreateRoot(std::string nodeName);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  Node* FindRoot(std::string_view nodeName) const;

  // Internal: root ownership moves between scenes (keep-alive) and parents.
  void AdoptRoot(std::unique_ptr<Node> root, int index = -1);
  std::unique_ptr<Node> ReleaseRoot(Node* root);
  int RootIndex(const Node* root) const;
  void MoveRoot(Node* root, int index);

 private:
  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
};

// Progress of an asynchronous scene load. Progress stops at 0.9 until activation is allowed; the switch
// then happens at the end of a frame and isDone becomes true.
struct AsyncOperation {
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool IsDone() const { return isDone; }
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();

  // Scenes are built by code registered under their names.
  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

  Scene& active() { return *active_; }
  Scene& keepAlive() { return *keepAlive_; }

  // Replaces the active scene at the end of this frame (old roots are destroyed, except those kept alive).
  bool LoadScene(const std::string& name);
  // Starts an asynchronous load; an unknown name gives a finished operation and an error line.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Moves a root to the keep-alive set so it survives scene changes.
  void DontDestroyOnLoad(Node* node);

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Scene* s : {active_.get(), keepAlive_.get()}) {
      for (auto& root : s->roots()) {
        if (!root->IsDestroyPending()) root->GetComponentsInChildren<T>(out, includeInactive);
      }
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // Finds "Root/Child/..." among the roots of both scenes (active scene first).
  Node* FindPath(std::string_view path) const;

  // Runtime side: advances pending loads (routine phase) and switches scenes (end of frame).
  void StepLoads();
  void ActivatePending();
  bool HasPendingLoads() const { return !pending_.empty(); }

 private:
  void Switch(const std::string& name);

  std::map<std::string, Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> keepAlive_;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<PendingLoad> pending_;
};

}  // namespace engine
