#include "engine/remote/RemoteSettings.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/net/WebClient.h"
#include "engine/store/PlayerPrefs.h"

namespace engine {
namespace {

bool IsHttpAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// A reply read on the web client's worker: the values and their stored text, taken on the main thread.
struct RemoteSettings::Read {
  bool done = false;
  bool readable = false;
  std::map<std::string, std::string> values;
  std::string stored;
};

RemoteSettings& RemoteSettings::Shared() {
  static RemoteSettings settings;
  return settings;
}

bool RemoteSettings::SetAddress(const std::string& url) {
  if (!url.empty() && !IsHttpAddress(url)) {
    Log::Warning("RemoteSettings: address ignored, only http and https are used: " + url);
    return false;
  }
  address_ = url;
  return true;
}

bool RemoteSettings::ParseDocument(const std::string& body, std::map<std::string, std::string>& out) {
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) return false;
    values[key] = value.get<std::string>();
  }
  out = std::move(values);
  return true;
}

void RemoteSettings::LoadStored() const {
  if (loaded_) return;
  loaded_ = true;
  Prefs& prefs = PlayerPrefs::Get();
  if (!prefs.HasKey(kStoreKey)) return;
  std::map<std::string, std::string> stored;
  if (!ParseDocument(prefs.GetString(kStoreKey), stored)) {
    // The next good fetch writes over it; until then there are no values.
    Log::Warning(std::string("RemoteSettings: stored values under ") + kStoreKey + " are unreadable");
    return;
  }
  values_ = std::move(stored);
}

void RemoteSettings::Fetch() {
  if (address_.empty() || inFlight_) return;
  auto read = std::make_shared<Read>();
  WebRequestOptions options = WebClient::Shared().DefaultOptions();
  options.digest = [read](const std::string& body) {
    read->readable = ParseDocument(body, read->values);
    if (read->readable) read->stored = StoredText(read->values);
    read->done = true;
  };
  inFlight_ = WebClient::Shared().Get(address_, options,
                                      [this, read](WebRequest& request) { OnReply(request, *read); });
}

std::string RemoteSettings::StoredText(const std::map<std::string, std::string>& values) {
  // The map is in key order already, and nlohmann::json keeps its members in that order: this is the
  // ordered record without the linear search per member that an ordered_json insert makes.
  nlohmann::json record(values);
  return record.dump();
}

void RemoteSettings::OnReply(WebRequest& request, Read& read) {
  inFlight_.reset();
  if (!request.IsSuccess()) {
    Log::Info("RemoteSettings: fetch of " + request.url + " failed (" +
              (request.error.empty() ? "status " + std::to_string(request.status) : request.error) +
              "); keeping the values held");
    return;
  }
  if (!read.done) {
    read.readable = ParseDocument(request.body, read.values);
    if (read.readable) read.stored = StoredText(read.values);
  }
  if (!read.readable) {
    Log::Warning("RemoteSettings: " + request.url +
                 " is not a JSON object of text values; keeping the values held");
    return;
  }
  LoadStored();  // so a later first use does not load older values over these
  values_ = std::move(read.values);
  Prefs& prefs = PlayerPrefs::Get();
  prefs.SetString(kStoreKey, read.stored);
  prefs.Save();
  // A listener may add or remove listeners: run the ones present now, from a copy.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) {
    if (listener) listener();
  }
}

std::string RemoteSettings::GetValue(const std::string& key) const {
  LoadStored();
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

bool RemoteSettings::HasValues() const {
  LoadStored();
  return !values_.empty();
}

RemoteSettings::ListenerId RemoteSettings::AddUpdatedListener(std::function<void()> listener) {
  ListenerId id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void RemoteSettings::RemoveUpdatedListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void RemoteSettings::Reset() {
  if (inFlight_) WebClient::Shared().Cancel(inFlight_);
  inFlight_.reset();
  address_.clear();
  values_.clear();
  loaded_ = false;
  listeners_.clear();
}

}  // namespace engine
