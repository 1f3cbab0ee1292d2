// The CDN file of remote parameters and the option strings in it come from the network: any text loads
// (or is refused) without crashing, and the ad configuration read from the rows keeps its invariants.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "services/ads/AdConfig.h"
#include "services/ads/RemoteConfigProvider.h"

namespace {

// Answers from the loaded CDN rows, as the provider in use does once it has fallen back.
class CdnRows : public VantorSDK::RemoteConfigProvider {
 public:
  std::string GetValue(const std::string& key) override { return GetValueFromCache(key); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetOutputSink(nullptr);
    return true;
  }();
  (void)quiet;
  using VantorSDK::AdConfig;
  using VantorSDK::RemoteConfigProvider;
  const std::string text(reinterpret_cast<const char*>(data), size);

  RemoteConfigProvider::ResetClassState();
  const bool loaded = RemoteConfigProvider::LoadConfigs(text);
  if (loaded != RemoteConfigProvider::isFromCDN) __builtin_trap();
  if (loaded == RemoteConfigProvider::configs.empty()) __builtin_trap();  // loaded means rows were read

  for (bool bidding : {false, true}) {
    AdConfig::hasAdmobBidding = bidding;
    AdConfig config;
    config.remoteConfig = std::make_unique<CdnRows>();
    config.ParseProvider();
    config.ParseAdOpts();
    // isInit follows the provider string alone, and every provider came from it.
    const std::string providerString = config.GetValue(bidding ? "ad_provider_abid" : "ad_provider");
    if (config.isInit == providerString.empty()) __builtin_trap();
    for (const auto& name : config.providers) {
      if (providerString.find(name + "=1") == std::string::npos) __builtin_trap();
    }
    for (const auto& row : RemoteConfigProvider::configs) {
      for (const auto& [name, value] : AdConfig::ParserParams(row.value)) {
        if (name.find(';') != std::string::npos || value.find('=') != std::string::npos) __builtin_trap();
      }
    }
    config.GetBannerOpts();
    config.GetInterstitialOpts();
    config.GetVideoOpts();
  }
  AdConfig::ResetClassState();
  RemoteConfigProvider::ResetClassState();
  return 0;
}
