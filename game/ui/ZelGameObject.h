// The base of every game dialog: a component with a small table of named parameterless callbacks, each
// also registered with the game-side messenger under its name, so a broadcast of the name reaches it. The
// table is emptied (and unregistered) when the object is destroyed. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/messenger/Messenger.h"
#include "engine/scene/Component.h"

class ZelGameObject : public engine::Component {
  ENGINE_COMPONENT(ZelGameObject, "ZelGameObject")

 public:
  using Callback = std::function<void()>;

  ~ZelGameObject() override;

  // Adds the handler under the name and registers it with the messenger. A name already in the table is
  // refused with an error line and nothing is registered; false then.
  bool AddListener(const std::string& eventType, Callback handler);
  // Unregisters and removes the entry; a name not in the table changes nothing.
  void RemoveListener(const std::string& eventType);
  // Unregisters every entry, then empties the table.
  void ClearListeners();

  bool HasListener(const std::string& eventType) const { return delegateList.count(eventType) > 0; }
  size_t ListenerCount() const { return delegateList.size(); }

  void OnDestroy() override;

 protected:
  struct Entry {
    Callback handler;
    engine::ListenerId id = 0;  // the messenger's registration
  };
  std::map<std::string, Entry> delegateList;
};
