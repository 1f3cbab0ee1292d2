// The ad configuration the mediation core reads: providers in order, the format switches, the pacing
// numbers and the option groups, all from remote parameters through a provider. An option string is
// "name=value" entries joined by ";". Owned by the mediation core (one per run). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/RemoteConfigProvider.h"

namespace VantorSDK {

class AdConfig {
 public:
  using Options = std::vector<std::pair<std::string, std::string>>;

  static constexpr const char* AD_CONFIG_INITED = "ad_config_inited";

  // The (name, value) pairs of an option string in order; entries without exactly one "=" are skipped.
  // Each pair is logged.
  static Options ParserParams(const std::string& params);

  // The provider's value for the key; empty when there is none.
  std::string GetValue(const std::string& key) const {
    return remoteConfig ? remoteConfig->GetValue(key) : "";
  }
  Options GetOpts(const std::string& key) const { return ParserParams(GetValue(key)); }
  Options GetAppOpts() const { return GetOpts("app_opts"); }
  Options GetFBShareOpts() const { return GetOpts("fb_share"); }
  Options GetNotification() const { return GetOpts("notification"); }
  Options GetIpFilterOpts() const { return GetOpts("ip_filter"); }

  std::vector<std::string> providers;
  bool showBanner = false;
  bool showInterstitial = false;
  bool showRewardedVideo = false;
  int32_t showInterval = 0;
  int32_t showVideoTimes = 0;
  int32_t menuVideoInterval = 0;
  int32_t resumeVideo = 0;
  int32_t delay = 0;
  bool isInit = false;
  std::unique_ptr<RemoteConfigProvider> remoteConfig;
};

}  // namespace VantorSDK
