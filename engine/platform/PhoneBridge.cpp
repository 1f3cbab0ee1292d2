/*
 * Routes requests meant for the phone to replaceable functions kept in one shared state. Each
 * request looks up its function when called: if one is set it runs, otherwise the package list
 * comes from the environment and the other requests are just logged. Setters replace the stored
 * function, and an empty one brings the fallback back.
 */
#include "engine/platform/PhoneBridge.h"

#include <cstdlib>

#include "engine/log/Log.h"

namespace engine {
namespace {

struct BridgeState {
  PhoneBridge::PackageSource source;
  PhoneBridge::Hook moveToBack;
  PhoneBridge::JavaCallHook javaCall;
  PhoneBridge::Hook quit;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::vector<std::string> PhoneBridge::ParsePackageList(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  // The bound includes size() because a trailing comma leaves start there: for "a," the second
  // pass begins at 2, finds an empty part, drops it and stops.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    while (!part.empty() && IsSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
    if (!part.empty()) names.emplace_back(part);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return names;
}

std::vector<std::string> PhoneBridge::InstalledPackages() {
  // A source's list is returned as it is; trimming and dropping of empty names apply to the
  // environment text only.
  if (State().source) return State().source();
  const char* env = std::getenv("MAHJONG_INSTALLED_PACKAGES");
  return env ? ParsePackageList(env) : std::vector<std::string>{};
}

void PhoneBridge::SetPackageSource(PackageSource source) {
  State().source = std::move(source);
}

void PhoneBridge::MoveTaskToBack() {
  if (State().moveToBack) {
    State().moveToBack();
  } else {
    Log::Info("moveTaskToBack: no window to minimise; the app keeps running");
  }
}

void PhoneBridge::SetMoveTaskToBackHook(Hook hook) {
  State().moveToBack = std::move(hook);
}

void PhoneBridge::CallStatic(const std::string& className, const std::string& method,
                             std::vector<JavaValue> args) {
  JavaCall call{className, method, std::move(args)};
  if (State().javaCall) {
    State().javaCall(call);
  } else {
    Log::Info("java call: " + DescribeCall(call));
  }
}

void PhoneBridge::SetJavaCallHook(JavaCallHook hook) {
  State().javaCall = std::move(hook);
}

std::string PhoneBridge::DescribeCall(const JavaCall& call) {
  std::string text = call.className + "." + call.method + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    const JavaValue& arg = call.args[i];
    if (i > 0) text += ", ";
    // An empty fieldOf marks plain text, which is quoted; otherwise class and field are joined
    // bare. Text hi reads "hi", field x of class P reads P.x. Quotes inside a text are not
    // escaped.
    text += arg.fieldOf.empty() ? "\"" + arg.text + "\"" : arg.fieldOf + "." + arg.text;
  }
  return text + ")";
}

void PhoneBridge::RequestQuit() {
  if (State().quit) {
    State().quit();
  } else {
    Log::Info("quit requested: no frame loop to end");
  }
}

void PhoneBridge::SetQuitHook(Hook hook) {
  State().quit = std::move(hook);
}

void PhoneBridge::Reset() {
  // Assigning a fresh state drops the source and the three hooks together, so a field added to the
  // struct is reset as well.
  State() = BridgeState{};
}

}  // namespace engine
