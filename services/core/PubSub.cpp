/*
 * Keeps the table from message name to listener chain and does the untyped half of the bus for the
 * templates in the header. OnListenerAdding and OnListenerRemoving compare signatures before
 * AddListener and RemoveListener cast the chain to their own type; that cast is not checked again,
 * so the order matters. OnListenerRemoved then drops a name whose chain has run empty. The table,
 * the permanent names and the helper record are process-wide statics, which ResetForNewRun clears
 * together.
 */
#include "services/core/PubSub.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingletonRegistry.h"
#include "services/core/MessengerHelper.h"

namespace VantorSDK {
namespace {

std::vector<std::string>& PermanentMessages() {
  static std::vector<std::string> permanent;
  return permanent;
}

// The helper of the running frame loop; made once per run.
struct HelperState {
  engine::Runtime* runtime = nullptr;
  engine::Ref<engine::Node> node;
};
HelperState& Helper() {
  static HelperState state;
  return state;
}

std::string Replace(std::string text, const std::string& key, const std::string& value) {
  size_t at = text.find(key);
  if (at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

}  // namespace

std::map<std::string, PubSub::Entry>& PubSub::Table() {
  // Made on first use and never deleted, so it stays usable while other statics are destroyed at
  // exit. Registering the reset in the same initializer adds it once, however often Table() is
  // called.
  static std::map<std::string, Entry>* table = [] {
    engine::SingletonRegistry::Add([] { ResetForNewRun(); });
    return new std::map<std::string, Entry>();
  }();
  return *table;
}

std::string PubSub::ArgName(const std::type_info& type) {
  int status = 0;
  // The result is a malloc'd buffer, or null on failure, so it is copied into a string before the
  // free. On failure the raw type name is used.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

void PubSub::EnsureHelper() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  HelperState& helper = Helper();
  if (!rt || (helper.runtime == rt)) return;  // no frame loop, or this run already made its helper
  // Recorded before the node is made, so a bus call made while the helper is being built returns
  // at the check above instead of making a second one.
  helper.runtime = rt;
  engine::Node* node = rt->scenes().active().CreateRoot("MessengerHelper");
  node->AddComponent<MessengerHelper>();
  rt->scenes().DontDestroyOnLoad(node);
  helper.node = node;
}

void PubSub::OnListenerAdding(const std::string& eventType, std::type_index type, const std::string& name) {
  EnsureHelper();
  auto& table = Table();
  auto it = table.find(eventType);
  if (it == table.end()) it = table.emplace(eventType, Entry{}).first;
  const ChainBase* chain = it->second.chain.get();
  // A mismatch throws with the chain untouched: adding a Callback<float> listener where
  // Callback<int> ones are registered leaves the int chain as it was.
  if (chain && chain->Count() > 0 && chain->Type() != type) {
    std::string text =
        "Attempting to add listener with inconsistent signature for event type {0}. Current listeners have "
        "type {1} and listener being added has type {2}";
    text = Replace(Replace(Replace(text, "{0}", eventType), "{1}", chain->TypeName()), "{2}", name);
    throw ListenerException(text);
  }
  // An empty chain of another type (left by a failed add) takes the new type.
  if (chain && chain->Count() == 0 && chain->Type() != type) it->second.chain.reset();
}

bool PubSub::OnListenerRemoving(const std::string& eventType, std::type_index type, const std::string& name) {
  EnsureHelper();
  auto& table = Table();
  auto it = table.find(eventType);
  if (it == table.end()) return false;
  const ChainBase* chain = it->second.chain.get();
  // RemoveListener dereferences and casts the chain as soon as this method returns true, so a
  // null, empty or differently typed chain has to throw here.
  if (!chain || chain->Count() == 0) {
    throw ListenerException(
        Replace("Attempting to remove listener with for event type \"{0}\" but current listener is null.",
                "{0}", eventType));
  }
  if (chain->Type() != type) {
    std::string text =
        "Attempting to remove listener with inconsistent signature for event type {0}. Current listeners "
        "have type {1} and listener being removed has type {2}";
    text = Replace(Replace(Replace(text, "{0}", eventType), "{1}", chain->TypeName()), "{2}", name);
    throw ListenerException(text);
  }
  return true;
}

// Broadcast throws on a name whose chain is empty but returns quietly on an unknown name, so the
// entry must go with its last listener. With two listeners, the first removal leaves a count of 1
// and the name stays; the second erases it.
void PubSub::OnListenerRemoved(const std::string& eventType) {
  auto& table = Table();
  auto it = table.find(eventType);
  if (it != table.end() && (!it->second.chain || it->second.chain->Count() == 0)) table.erase(it);
}

PubSub::BroadcastException PubSub::CreateBroadcastSignatureException(const std::string& eventType) {
  return BroadcastException(
      Replace("Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.",
              "{0}", eventType));
}

void PubSub::MarkAsPermanent(const std::string& eventType) {
  EnsureHelper();
  PermanentMessages().push_back(eventType);
}

void PubSub::Cleanup() {
  auto& table = Table();
  const auto& permanent = PermanentMessages();
  // Names are collected first because erasing inside the loop would invalidate its iterator.
  std::vector<std::string> doomed;
  for (const auto& [name, entry] : table) {
    if (std::find(permanent.begin(), permanent.end(), name) == permanent.end()) doomed.push_back(name);
  }
  for (const auto& name : doomed) table.erase(name);
}

void PubSub::PrintEventTable() {
  engine::Log::Info("\t\t\t=== MESSENGER PrintEventTable ===");
  for (const auto& [name, entry] : Table()) {
    std::string chain = entry.chain ? entry.chain->TypeName() + " x" + std::to_string(entry.chain->Count())
                                    : std::string("(none)");
    engine::Log::Info("\t\t\t" + name + "\t\t" + chain);
  }
  engine::Log::Info("\n");
}

bool PubSub::HasEvent(const std::string& eventType) {
  return Table().count(eventType) > 0;
}

size_t PubSub::ListenerCount(const std::string& eventType) {
  auto& table = Table();
  auto it = table.find(eventType);
  return it == table.end() || !it->second.chain ? 0 : it->second.chain->Count();
}

// SafeBroadcast is noexcept and calls this from its catch blocks, so an exception leaving here
// would terminate the process.
void LogBroadcastFailure(const std::string& eventType, const char* what) {
  engine::Log::Error("[VantorSDK]:broadcast of " + eventType + " failed: " + what);
}

void PubSub::ResetForNewRun() {
  Table().clear();
  PermanentMessages().clear();
  // Forgetting the old runtime's address makes the next EnsureHelper build a helper even if a new
  // runtime is allocated at the same address.
  Helper() = HelperState{};
}

}  // namespace VantorSDK
