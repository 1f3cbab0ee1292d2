// The single-instance pattern of every manager: `Singleton<T>::Instance()` finds the one T in the loaded
// scenes or makes it on a holder "(singleton) <type name>" that survives scene changes, under a
// re-entrant per-type lock (a manager's Awake may ask for its own Instance). Once the holder is
// destroyed the type is quitting and Instance() returns null with a warning. Shared by the game's and
// the services package's managers. Main thread.
#pragma once

#include <mutex>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingletonRegistry.h"

namespace engine {

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    State& s = GetState();
    if (s.applicationIsQuitting) {
      Log::Warning(std::string("[Singleton] Instance '") + T::kTypeName +
                   "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(s._lock);
    if (!s._instance) {
      Runtime* rt = Runtime::CurrentOrNull();
      if (!rt) {
        Log::Error(std::string("[Singleton] no running scene for ") + T::kTypeName);
        return nullptr;
      }
      auto found = rt->scenes().FindObjectsOfType<T>();
      s._instance = found.empty() ? nullptr : found.front();
      if (found.size() > 1) {
        Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopenning "
            "the scene might fix it.");
      } else if (found.empty()) {
        Node* holder = rt->scenes().active().CreateRoot("New Game Object");
        T* made = holder->AddComponent<T>();  // runs T's Awake before it returns
        s._instance = made;
        holder->name = std::string("(singleton) ") + T::kTypeName;
        rt->scenes().DontDestroyOnLoad(holder);
        Log::Info(std::string("[Singleton] An instance of ") + T::kTypeName +
                  " is needed in the scene, so '" + holder->name +
                  " (Node)' was created and will survive scene loads.");
      } else {
        Log::Info("[Singleton] Using instance already created: " + s._instance->node()->name);
      }
    }
    return s._instance;
  }

  static bool IsQuitting() { return GetState().applicationIsQuitting; }

  void OnDestroy() override { GetState().applicationIsQuitting = true; }

 private:
  struct State {
    T* _instance = nullptr;
    std::recursive_mutex _lock;
    bool applicationIsQuitting = false;
  };
  static State& GetState() {
    static State state = [] {
      SingletonRegistry::Add([] {
        State& st = GetState();
        st._instance = nullptr;
        st.applicationIsQuitting = false;
      });
      return State{};
    }();
    return state;
  }
};

}  // namespace engine
