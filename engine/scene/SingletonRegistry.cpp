/*
 * Collects reset callbacks and runs them in the order added, keeping them since a type's static
 * state registers once.
 */
#include "engine/scene/SingletonRegistry.h"

#include <vector>

namespace engine {

static std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

void SingletonRegistry::Add(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}

void SingletonRegistry::ResetAll() {
  for (auto& reset : Resets()) reset();
}

}  // namespace engine
