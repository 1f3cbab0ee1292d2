// The services package's message bus: named messages with zero to three typed arguments. Each name holds
// one listener chain of one signature; mixing signatures under a name raises `ListenerException` or
// `BroadcastException` with a fixed text. All state is process-wide and is cleared (except permanent
// names) when the "MessengerHelper" object ends with its run. Main thread only.
//
// Listeners are `PubSub::Callback<Args...>` values; a callback made from a lambda has its own identity,
// so keep the Callback to remove it later. The signature is given explicitly where it cannot be deduced:
//   PubSub::AddListener<int>("MESSAGE_ADSDK_OPEN_ADS_LOADED", [](int kind) { ... });
//   PubSub::Broadcast<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT, ad, event);
// Code that broadcasts at a frame boundary (routines, request callbacks) uses `SafeBroadcast`, which logs
// an exception instead of letting it leave the frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace VantorSDK {

class PubSub {
 public:
  class ListenerException : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  class BroadcastException : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // A listener of one signature. Copies share one identity; two callbacks made separately never compare
  // equal, even from the same function.
  template <class... Args>
  class Callback {
   public:
    using Function = std::function<void(Args...)>;
    Callback() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_v<F&, Args...>) Callback(F f)
        : fn_(std::make_shared<Function>(std::move(f))) {}

    void operator()(Args... args) const {
      if (fn_ && *fn_) (*fn_)(args...);
    }
    bool operator==(const Callback& other) const { return fn_ == other.fn_; }
    explicit operator bool() const { return fn_ && *fn_; }

   private:
    std::shared_ptr<Function> fn_;
  };

  template <class... Args>
  static void AddListener(const std::string& eventType, std::type_identity_t<Callback<Args...>> handler) {
    static_assert(sizeof...(Args) <= 3, "PubSub messages carry at most three arguments");
    OnListenerAdding(eventType, ChainType<Args...>(), SignatureName<Args...>());
    Entry& entry = Table()[eventType];
    if (!entry.chain) entry.chain = std::make_unique<TypedChain<Args...>>();
    static_cast<TypedChain<Args...>&>(*entry.chain).callbacks.push_back(std::move(handler));
  }

  template <class... Args>
  static void RemoveListener(const std::string& eventType, std::type_identity_t<Callback<Args...>> handler) {
    if (!OnListenerRemoving(eventType, ChainType<Args...>(), SignatureName<Args...>())) return;
    auto& callbacks = static_cast<TypedChain<Args...>&>(*Table()[eventType].chain).callbacks;
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
      if (*it == handler) {
        callbacks.erase(std::next(it).base());
        break;
      }
    }
    OnListenerRemoved(eventType);
  }

  // Runs every listener of the name, in order of registration, with the arguments. The argument types are
  // deduced by value unless given; they must be exactly the chain's.
  template <class... Args>
  static void Broadcast(const std::string& eventType, Args... args) {
    static_assert(sizeof...(Args) <= 3, "PubSub messages carry at most three arguments");
    EnsureHelper();
    OnBroadcasting(eventType);
    auto& table = Table();
    auto it = table.find(eventType);
    if (it == table.end()) return;
    const ChainBase* chain = it->second.chain.get();
    if (!chain || chain->Count() == 0 || chain->Type() != ChainType<Args...>()) {
      throw CreateBroadcastSignatureException(eventType);
    }
    // Listeners may change the table; this broadcast runs the chain as it was read.
    std::vector<Callback<Args...>> snapshot = static_cast<const TypedChain<Args...>*>(chain)->callbacks;
    for (const auto& callback : snapshot) callback(args...);
  }

  static void MarkAsPermanent(const std::string& eventType);
  static void Cleanup();
  static void PrintEventTable();

  static void OnListenerRemoved(const std::string& eventType);
  static void OnBroadcasting(const std::string& eventType) {}
  static BroadcastException CreateBroadcastSignatureException(const std::string& eventType);

  // Introspection for tools and tests: whether the name is in the table, and its chain's length.
  static bool HasEvent(const std::string& eventType);
  static size_t ListenerCount(const std::string& eventType);

  // Forgets the whole bus, permanent names included: the state of a new process. The test host's reset
  // of every single-instance type calls it.
  static void ResetForNewRun();

  // The implementer's names of the listener types, as they appear in the exception texts.
  template <class... Args>
  static std::string SignatureName() {
    std::string name = "Callback<";
    bool first = true;
    ((name += (first ? "" : ", ") + ArgName(typeid(Args)), first = false), ...);
    return name + ">";
  }

 private:
  struct ChainBase {
    virtual ~ChainBase() = default;
    virtual std::type_index Type() const = 0;
    virtual std::string TypeName() const = 0;
    virtual size_t Count() const = 0;
  };
  template <class... Args>
  struct TypedChain : ChainBase {
    std::vector<Callback<Args...>> callbacks;
    std::type_index Type() const override { return ChainType<Args...>(); }
    std::string TypeName() const override { return SignatureName<Args...>(); }
    size_t Count() const override { return callbacks.size(); }
  };
  struct Entry {
    std::unique_ptr<ChainBase> chain;  // null or empty: no listener yet
  };
  template <class... Args>
  static std::type_index ChainType() {
    return typeid(Callback<Args...>);
  }

  static std::map<std::string, Entry>& Table();
  static std::string ArgName(const std::type_info& type);
  static void OnListenerAdding(const std::string& eventType, std::type_index type, const std::string& name);
  // False when the name is not in the table (the removal is skipped).
  static bool OnListenerRemoving(const std::string& eventType, std::type_index type, const std::string& name);
  static void EnsureHelper();
};

// Writes why a broadcast failed (a listener's exception or a signature mismatch) to the log.
void LogBroadcastFailure(const std::string& eventType, const char* what);

// A broadcast for frame boundaries: an exception from the bus or a listener is logged, not propagated.
// False when it failed.
template <class... Args>
bool SafeBroadcast(const std::string& eventType, Args... args) noexcept {
  try {
    PubSub::Broadcast<Args...>(eventType, args...);
    return true;
  } catch (const std::exception& e) {
    LogBroadcastFailure(eventType, e.what());
  } catch (...) {
    LogBroadcastFailure(eventType, "unknown exception");
  }
  return false;
}

}  // namespace VantorSDK
