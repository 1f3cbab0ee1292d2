/*
 * Reads remote option strings into switches, numbers and a provider list. Init resets the values,
 * makes a new remote source, settles the bidding variant, and then parses providers and options
 * before broadcasting the result. The order matters because the variant decides which provider key
 * is read.
 */
#include "services/ads/AdConfig.h"

#include "services/ads/OrvexRemoteConfig.h"
#include "services/core/PubSub.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

// Splits at ";" and keeps entries with exactly one "=". For example, "a=1;b=2=3;c=" gives (a, 1)
// and (c, empty): the middle entry has two signs and is dropped. An empty string gives no pairs.
AdConfig::Options AdConfig::ParserParams(const std::string& params) {
  Options pairs;
  size_t start = 0;
  while (start <= params.size() && !params.empty()) {
    size_t end = params.find(';', start);
    std::string entry = params.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t eq = entry.find('=');
    if (eq != std::string::npos && entry.find('=', eq + 1) == std::string::npos) {
      std::string name = entry.substr(0, eq);
      std::string value = entry.substr(eq + 1);
      VantorUtils::Log("ParserParams key " + name + ", val = " + value);
      pairs.emplace_back(std::move(name), std::move(value));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pairs;
}

void AdConfig::SetDefaultValue() {
  // The provider list and the class-wide bidding flag are left as they are.
  showBanner = showInterstitial = showRewardedVideo = false;
  showInterval = showVideoTimes = menuVideoInterval = resumeVideo = delay = 0;
  isInit = false;
}

void AdConfig::Init() {
  SetDefaultValue();
  remoteConfig = std::make_unique<OrvexRemoteConfig>();
  remoteConfig->Init();
  for (const auto& [name, value] : GetBiddingOpts()) {
    // Without an "admob" entry the flag keeps its earlier value, since it is static and not reset
    // here.
    if (name == "admob") hasAdmobBidding = value == "1";
  }
  ParseProvider();
  ParseAdOpts();
  SafeBroadcast<AdConfig*>(AD_CONFIG_INITED, this);
}

void AdConfig::ParseProvider() {
  const std::string value = GetValue(hasAdmobBidding ? "ad_provider_abid" : "ad_provider");
  if (value.empty()) return;
  for (const auto& [name, on] : ParserParams(value)) {
    if (on == "1") providers.push_back(name);
  }
  // Set for any non-empty string, even if no provider in it is switched on.
  isInit = true;
}

void AdConfig::ParseAdOpts() {
  for (const auto& [name, value] : GetOpts("ad_opts")) {
    if (name == "banner_on") {
      showBanner = value == "1";
    } else if (name == "full_on") {
      showInterstitial = value == "1";
    } else if (name == "rewardedvideo_on") {
      showRewardedVideo = value == "1";
    }
  }
  for (const auto& [name, value] : GetOpts("full_opts_extra")) {
    if (name == "times") {
      // The fallback is for a value that does not parse: "times=x" gives 3, while a missing
      // "times" leaves the 0 from the reset.
      showInterval = VantorUtils::ParserInt(value, 3);
    } else if (name == "video_cap") {
      showVideoTimes = VantorUtils::ParserInt(value, 100);
    } else if (name == "video_menu") {
      menuVideoInterval = VantorUtils::ParserInt(value, 10);
    } else if (name == "delay") {
      delay = VantorUtils::ParserInt(value, 0);
    } else if (name == "rewardedvideo") {
      resumeVideo = VantorUtils::ParserInt(value, 0);
    }
  }
}

}  // namespace VantorSDK
