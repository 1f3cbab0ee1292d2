#include "app/core/ScriptActions.h"

namespace app {
namespace {
std::map<std::string, ScriptActions::SkippingAction>& Table() {
  static std::map<std::string, ScriptActions::SkippingAction> table;
  return table;
}
}  // namespace

void ScriptActions::Register(const std::string& name, Action action) {
  Table()[name] = [action = std::move(action)](const std::string& argument, std::string& error, int&) {
    return action(argument, error);
  };
}

void ScriptActions::Register(const std::string& name, SkippingAction action) {
  Table()[name] = std::move(action);
}

bool ScriptActions::Run(const std::string& name, const std::string& argument, std::string& error,
                        int* skipSteps) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    error = "no action named '" + name + "'";
    return false;
  }
  int skip = 0;
  const bool ok = it->second(argument, error, skip);
  if (skipSteps) *skipSteps = ok ? skip : 0;
  return ok;
}

}  // namespace app
