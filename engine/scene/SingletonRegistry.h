// Keeps a reset for every single-instance type (and other per-run table, such as the services' message
// bus) that has been used, so a test or a tool can start the next run from "not made". The game never
// calls ResetAll; it lives for one run. Main thread.
#pragma once

#include <functional>

namespace engine {

class SingletonRegistry {
 public:
  static void Add(std::function<void()> reset);
  static void ResetAll();
};

}  // namespace engine
