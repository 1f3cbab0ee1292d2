#include "services/ads/WatchDog.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "services/core/AssetDownloader.h"
#include "services/core/ServicesEndpoints.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {
namespace {

std::string& EndpointOverride() {
  static std::string endpoint;
  return endpoint;
}

bool IsHttpAddress(std::string_view url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Query values are percent-encoded, whatever the settings hold.
std::string EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes from 0x80 up positive, so c >> 4 stays within 0 to 15 as an
  // index. A space (0x20) becomes "%20".
  for (unsigned char c : value) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool ReadFlag(const nlohmann::json& object, const char* name, bool& out) {
  auto it = object.find(name);
  // JSON true, "1" and 1.0 are not integers and fail the read; among integers, 1 gives true and
  // other values give false.
  if (it == object.end() || !it->is_number_integer()) return false;
  out = it->get<int64_t>() == 1;
  return true;
}

}  // namespace

std::string WatchDog::DefaultEndpoint() {
  if (!EndpointOverride().empty()) return EndpointOverride();
  if (const char* env = std::getenv("MAHJONG_GATE_ENDPOINT"); env && *env) {
    if (IsHttpAddress(env)) return env;
    engine::Log::Warning("MAHJONG_GATE_ENDPOINT ignored: only http and https addresses are used");
  }
  // The one services setting, else the built-in address.
  return ServicesEndpoints::Gate();
}

bool WatchDog::SetDefaultEndpoint(const std::string& endpoint) {
  if (!endpoint.empty() && !IsHttpAddress(endpoint)) return false;
  EndpointOverride() = endpoint;
  return true;
}

std::string WatchDog::RequestAddress(const std::string& endpoint) {
  // The endpoint must carry no query of its own, since "?req=" is appended as is. The time is part
  // of the URL, so AssetDownloader, which merges equal URLs, can join only calls made in the same
  // second.
  return (endpoint.empty() ? DefaultEndpoint() : endpoint) +
         "?req=" + EncodeQueryValue(engine::PlatformInfo::ApplicationId()) +
         "&t=" + std::to_string(VantorUtils::GetTimeStamp(true));
}

bool WatchDog::ParseAnswer(std::string_view body, Answer& out) {
  // The last argument turns exceptions off: bad text gives a discarded value instead of a throw.
  nlohmann::json json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  // Filled apart from out, so a body with is_hit but no is_teu leaves out unchanged.
  Answer answer;
  if (!ReadFlag(json, "is_hit", answer.isHit) || !ReadFlag(json, "is_teu", answer.isTeu)) return false;
  out = answer;
  return true;
}

void WatchDog::CheckDog(const std::string& endpoint, Callback callback) {
  if (isInit_) {
    if (callback) callback();
    return;
  }
  AssetDownloader* downloader = AssetDownloader::Instance();
  if (!downloader) return;
  engine::Ref<WatchDog> self(this);
  // The answer is read on the download's worker: a large one never holds up a frame.
  auto read = std::make_shared<ReadAnswer>();
  downloader->DownloadContent(
      RequestAddress(endpoint), 0, 3,
      [self, callback, read](const std::string& body) {
        if (self) self->OnAnswer(body, callback, *read);
      },
      {},
      [read](const std::string& body) {
        read->readable = ParseAnswer(body, read->answer);
        read->done = true;
      });
}

void WatchDog::OnAnswer(const std::string& body, const Callback& callback, const ReadAnswer& read) {
  Answer answer = read.answer;
  // Not read on the worker (the text came through a request merged into another's): read it here.
  const bool readable = read.done ? read.readable : ParseAnswer(body, answer);
  if (!readable) {
    // Unreadable: as if the gate never answered, the ads stay off for the run; said once.
    engine::Log::Warning("WatchDog: the gate's answer cannot be read (" + std::to_string(body.size()) +
                         " bytes); the ads stay off");
    return;
  }
  isDog_ = answer.isHit;
  isTeu_ = answer.isTeu;
  isInit_ = true;
  if (callback) callback();
}

}  // namespace VantorSDK
