// The game-side string-keyed messenger: listeners of zero or one text argument are added and removed by
// name and called by a broadcast of that name. Listeners added or removed during a broadcast take effect
// for the next one. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

class Messenger {
 public:
  ListenerId AddListener(const std::string& name, std::function<void()> handler);
  ListenerId AddListener(const std::string& name, std::function<void(const std::string&)> handler);
  // Removes one listener; false when it is not registered under that name.
  bool RemoveListener(const std::string& name, ListenerId id);
  void RemoveAll(const std::string& name);
  void Clear();

  // Calls every listener of the name. A listener of the other arity is skipped with an error line.
  void Broadcast(const std::string& name);
  void Broadcast(const std::string& name, const std::string& arg);

  size_t ListenerCount(const std::string& name) const;

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> noArg;
    std::function<void(const std::string&)> oneArg;
  };
  template <class Call>
  void Dispatch(const std::string& name, bool withArg, Call call);

  std::map<std::string, std::vector<Listener>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
