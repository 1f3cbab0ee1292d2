// The engine's remote-settings service, desktop stand-in: fetches a JSON object of text values from a
// settings address (none by default), keeps the last fetched values in the preference store across runs
// and tells its listeners when new values arrived. One per process (Shared()); main thread; fetches go
// through the shared WebClient, so their replies arrive in the frame loop's poll.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequest;

class RemoteSettings {
 public:
  using ListenerId = int;

  // The preference key holding the last fetched values, one JSON object of text values.
  static constexpr const char* kStoreKey = "engine.remote_settings";

  static RemoteSettings& Shared();

  // The settings document's address; "" (the default) means none, and then there are never values.
  // Only http and https addresses are taken; false (nothing changed) for another scheme.
  bool SetAddress(const std::string& url);
  const std::string& Address() const { return address_; }

  // Starts one fetch of the address; a no-op without one, or while a fetch is running. A reply that is
  // not a JSON object of text values keeps the values held, with a log line. The reply is read (and the
  // text to store made) on the web client's worker, off the frame.
  void Fetch();
  bool Fetching() const { return inFlight_ != nullptr; }

  // The value under key; "" when there is none. The first use in a run loads the stored values.
  std::string GetValue(const std::string& key) const;
  bool HasValues() const;

  // "New values arrived": run after every fetch that brought a readable document.
  ListenerId AddUpdatedListener(std::function<void()> listener);
  void RemoveUpdatedListener(ListenerId id);

  // Forgets the values, the address, the listeners and a running fetch, as at the start of a new run:
  // the next use loads the values from the preference store again.
  void Reset();

  // Reads a settings document; false (out untouched) unless it is a JSON object whose values are all
  // text. Pure; any thread.
  static bool ParseDocument(const std::string& body, std::map<std::string, std::string>& out);
  // The values as the document kept in the preference store (keys in order, no white space). Pure.
  static std::string StoredText(const std::map<std::string, std::string>& values);

 private:
  RemoteSettings() = default;
  void LoadStored() const;
  struct Read;
  void OnReply(WebRequest& request, Read& read);

  std::string address_;
  mutable bool loaded_ = false;
  mutable std::map<std::string, std::string> values_;
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
  ListenerId nextListener_ = 1;
  std::shared_ptr<WebRequest> inFlight_;
};

}  // namespace engine
