// The ad configuration the mediation core reads: providers in order, the format switches, the pacing
// numbers and the option groups, all from remote parameters through a provider. An option string is
// "name=value" entries joined by ";". Owned by the mediation core (one per run), which calls Init every
// 0.1 s until isInit; each Init builds a fresh provider and broadcasts AD_CONFIG_INITED. Main thread.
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

  // Resets the switches and numbers, reads everything again from a new OrvexRemoteConfig and broadcasts
  // AD_CONFIG_INITED with this object (also when isInit stayed false). `providers` is only appended to.
  void Init();
  // The reset Init performs first.
  void SetDefaultValue();
  static void OnAdmobBiddingReady() { admobBiddingReady = true; }

  // The provider's value for the key; empty when there is none.
  std::string GetValue(const std::string& key) const {
    return remoteConfig ? remoteConfig->GetValue(key) : "";
  }
  Options GetOpts(const std::string& key) const { return ParserParams(GetValue(key)); }

  // Appends every provider whose option is "1" and sets isInit, unless the provider string is empty.
  void ParseProvider();
  // The three format switches and the five pacing numbers.
  void ParseAdOpts();

  // The priority groups; their "_abid" variants while the bidding variant is in use.
  Options GetBannerOpts() const { return GetOpts(Variant("banner_opts")); }
  Options GetInterstitialOpts() const { return GetOpts(Variant("full_opts")); }
  Options GetVideoOpts() const { return GetOpts(Variant("video_opts")); }
  // A network's ids under its provider key + "_ids".
  Options GetAdConfiguration(const std::string& idsKey) const { return GetOpts(idsKey); }
  Options GetBiddingOpts() const { return GetOpts("bidding_opts"); }
  Options GetAppOpts() const { return GetOpts("app_opts"); }
  Options GetFBShareOpts() const { return GetOpts("fb_share"); }
  Options GetNotification() const { return GetOpts("notification"); }
  Options GetIpFilterOpts() const { return GetOpts("ip_filter"); }
  Options GetOwnOpts() const { return GetOpts("own_opts"); }
  Options GetAdBuildOpts() const { return GetOpts("ad_build"); }
  Options GetGameOpts() const { return GetOpts("in_game_opts"); }
  Options GetPlacementOpts() const { return GetOpts("own_n_opts"); }

  // The key itself, or key + "_abid" while hasAdmobBidding is true.
  static std::string Variant(const std::string& key) { return hasAdmobBidding ? key + "_abid" : key; }

  // Tests: the class-wide flags back to their start values.
  static void ResetClassState() { hasAdmobBidding = admobBiddingReady = hasFbBidding = false; }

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

  static inline bool hasAdmobBidding = false;
  static inline bool admobBiddingReady = false;
  static inline bool hasFbBidding = false;  // reserved; nothing reads it
};

}  // namespace VantorSDK
