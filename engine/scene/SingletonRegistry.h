// Keeps a reset for every single-instance type that has been used, so a test can start the next run
// from "not made". The game never calls ResetAll; it lives for one run.
#pragma once

#include <functional>

class SingletonRegistry {
 public:
  static void Add(std::function<void()> reset);
  static void ResetAll();
};
