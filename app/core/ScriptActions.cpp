/*
 * Looks actions up by name in one process-wide map; registering a name again replaces the earlier
 * action.
 */
#include "app/core/ScriptActions.h"

namespace app {
namespace {
// The local static is built on first use, so Register works even during static initialisation.
std::map<std::string, ScriptActions::Action>& Table() {
  static std::map<std::string, ScriptActions::Action> table;
  return table;
}
}  // namespace

void ScriptActions::Register(const std::string& name, Action action) {
  Table()[name] = std::move(action);
}

bool ScriptActions::Run(const std::string& name, const std::string& argument, std::string& error) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    error = "no action named '" + name + "'";
    return false;
  }
  return it->second(argument, error);
}

}  // namespace app
