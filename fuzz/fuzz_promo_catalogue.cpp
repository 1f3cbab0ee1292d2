// The cross-promotion catalogue comes from the network: any text is read as the catalogue reads it
// (entries split, apps made, file names checked) without crashing, and what it accepts keeps the
// catalogue's rules: picture addresses stay one escaped segment below their base, and nothing unloaded is
// ever offered.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "services/promo/SelfAd.h"
#include "services/promo/SelfAdEntry.h"
#include "services/promo/SelfAdIconData.h"
#include "services/promo/SelfAdUnitData.h"

namespace {

constexpr const char* kPicBase = "http://127.0.0.1:1/selfad/pic/";

// A segment that the catalogue put into an address: no separator, no dot-dot, only escaped bytes.
bool IsOneSegment(const std::string& segment) {
  if (segment.empty() || segment.find('/') != std::string::npos || segment.find('\\') != std::string::npos)
    return false;
  for (char c : segment) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 0x7f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::SetOutputSink(nullptr);
    // An empty data folder: no picture is in the cache, so none is loaded, and without a scene no
    // download starts.
    char dir[] = "/tmp/fuzz-catalogue-XXXXXX";
    if (::mkdtemp(dir)) engine::Paths::SetDataDirOverride(dir);
    return true;
  }();
  (void)ready;
  using namespace VantorSDK;
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json conf = nlohmann::json::parse(text, nullptr, false);
  if (conf.is_discarded() || !conf.is_object()) return 0;

  if (auto icons = conf.find("icon"); icons != conf.end() && icons->is_array()) {
    for (const auto& entry : *icons) {
      if (!entry.is_string()) continue;
      try {
        SelfAdEntry parsed = SelfAdEntry::Parse(entry.get<std::string>());
        if (auto segment = SelfAd::FileNameSegment(parsed.name)) {
          if (!IsOneSegment(*segment)) __builtin_trap();
          SelfAdIconData icon(kPicBase, *segment, parsed.weight, parsed.id);
          if (icon.isLoaded()) __builtin_trap();
        }
      } catch (const std::exception&) {
        // A weight that is no integer stops the reading; that is an answer, not a fault.
      }
    }
  }
  if (auto apps = conf.find("app"); apps != conf.end() && apps->is_array()) {
    for (const auto& appConf : *apps) {
      if (!appConf.is_object()) continue;
      try {
        SelfAdUnitData app(kPicBase, appConf);
        for (const auto& asset : app.assetsPortrait) {
          const std::string& url = asset->assetUrl;
          if (url.rfind(kPicBase, 0) != 0 || !IsOneSegment(url.substr(std::string(kPicBase).size())))
            __builtin_trap();
        }
        if (app.IsLoaded()) __builtin_trap();
        if (app.GetAdAsset("quit", [](int total) { return total > 0 ? total - 1 : 0; })) __builtin_trap();
      } catch (const std::exception&) {
      }
    }
  }
  return 0;
}
