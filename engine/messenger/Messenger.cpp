/*
 * Stores listeners per name in the order they were added, each with a handler for one of the two
 * arities. Both broadcasts go through Dispatch, which picks the matching handler.
 */
#include "engine/messenger/Messenger.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

ListenerId Messenger::AddListener(const std::string& name, std::function<void()> handler) {
  // One counter serves all names and Clear does not reset it, so an old id never comes to mean a
  // newer listener.
  ListenerId id = nextId_++;
  listeners_[name].push_back(Listener{id, std::move(handler), nullptr});
  return id;
}

ListenerId Messenger::AddListener(const std::string& name, std::function<void(const std::string&)> handler) {
  ListenerId id = nextId_++;
  listeners_[name].push_back(Listener{id, nullptr, std::move(handler)});
  return id;
}

bool Messenger::RemoveListener(const std::string& name, ListenerId id) {
  auto it = listeners_.find(name);
  if (it == listeners_.end()) return false;
  auto& list = it->second;
  auto pos = std::find_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; });
  if (pos == list.end()) return false;
  list.erase(pos);
  // Erasing the emptied entry keeps the map down to names that have listeners.
  if (list.empty()) listeners_.erase(it);
  return true;
}

void Messenger::RemoveAll(const std::string& name) {
  listeners_.erase(name);
}
void Messenger::Clear() {
  listeners_.clear();
}

template <class Call>
void Messenger::Dispatch(const std::string& name, bool withArg, Call call) {
  auto it = listeners_.find(name);
  if (it == listeners_.end()) return;
  // A copy: handlers may add or remove listeners while we call them.
  std::vector<Listener> snapshot = it->second;
  // If the first handler removes the second, the second is still called this time, so whatever it
  // captures must last until the broadcast ends.
  for (const Listener& l : snapshot) {
    // An empty function passed to AddListener fails this test too and is skipped with the same
    // error.
    if (withArg ? !l.oneArg : !l.noArg) {
      Log::Error("Messenger: listener of \"" + name + "\" takes " +
                 (withArg ? "no argument" : "one argument") + " but the broadcast " +
                 (withArg ? "has one" : "has none"));
      continue;
    }
    call(l);
  }
}

void Messenger::Broadcast(const std::string& name) {
  Dispatch(name, false, [](const Listener& l) { l.noArg(); });
}

void Messenger::Broadcast(const std::string& name, const std::string& arg) {
  Dispatch(name, true, [&arg](const Listener& l) { l.oneArg(arg); });
}

size_t Messenger::ListenerCount(const std::string& name) const {
  auto it = listeners_.find(name);
  return it == listeners_.end() ? 0 : it->second.size();
}

}  // namespace engine
