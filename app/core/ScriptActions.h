// Named actions a program offers to its scripts (`call NAME ARGUMENT`), for steps only the game can
// take, such as tapping the next dealt pair. Registered at start; main thread.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace app {

// The action behind the `close-ad` step, registered by whoever runs the simulated ad networks.
inline constexpr const char* kCloseAdAction = "close-ad";

class ScriptActions {
 public:
  // The action returns false with a reason when it cannot act.
  using Action = std::function<bool(const std::string& argument, std::string& error)>;
  // An action that may also have the script pass over the steps right after it (`skipSteps`, 0 by default),
  // for the steps that only apply when the program is in a given state.
  using SkippingAction = std::function<bool(const std::string& argument, std::string& error, int& skipSteps)>;
  static void Register(const std::string& name, Action action);
  static void Register(const std::string& name, SkippingAction action);
  // False with a reason when the name is unknown or the action failed. `skipSteps`, when given, receives
  // the number of following steps the action asks to pass over.
  static bool Run(const std::string& name, const std::string& argument, std::string& error,
                  int* skipSteps = nullptr);
};

}  // namespace app
