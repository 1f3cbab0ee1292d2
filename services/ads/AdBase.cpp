#include "services/ads/AdBase.h"

#include "services/ads/AdConfig.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

namespace {

const char* Flag(bool value) {
  return value ? "True" : "False";
}

}  // namespace

void AdBase::Init(engine::Node* go, AdConfig* conf, bool gdprState, EventCallback callback) {
  eventCallback = std::move(callback);
  gdprAgreeState = gdprState;
  bannerFailedTimes = 0;
  interstitialFailedTimes = 0;
  rewardVideoFailedTimes = 0;
  bannerLoaded = false;
  interstitialLoaded = false;
  goParent = go;
  adConf = conf;
  GetPriority(conf);
  const std::string key = ToString();
  if (conf) {
    const UnitIds ids = ReadUnitIds(*conf, key);
    if (!ids.banner.empty()) idBanner = ids.banner;
    if (!ids.interstitial.empty()) idInterstitail = ids.interstitial;
    if (!ids.video.empty()) idVideo = ids.video;
    if (!ids.appKey.empty()) appKey = ids.appKey;
  }
  VantorUtils::Log("AdSdk Init " + key + ", conf.showBanner: " + Flag(conf && conf->showBanner) +
                   ", conf.showInterstitial: " + Flag(conf && conf->showInterstitial) +
                   ", conf.showRewardedVideo: " + Flag(conf && conf->showRewardedVideo));
  OnInit();
}

AdBase::UnitIds AdBase::ReadUnitIds(const AdConfig& conf, const std::string& key) {
  UnitIds ids;
  for (const auto& [name, value] : conf.GetAdConfiguration(key + "_ids")) {
    // An empty value never clears an id read earlier in the group.
    if (value.empty()) continue;
    if (name == key + "_b") {
      ids.banner = value;
    } else if (name == key + "_f") {
      ids.interstitial = value;
    } else if (name == key + "_v") {
      ids.video = value;
    } else if (name == "app_key") {
      ids.appKey = value;
    }
  }
  return ids;
}

// Each option group lists priorities of several networks, and only the entry with this adapter's
// key and format suffix counts. If a name occurs twice, the last value wins.
void AdBase::GetPriority(const AdConfig* conf) {
  const std::string key = ToString();
  if (conf) {
    for (const auto& [name, value] : conf->GetBannerOpts()) {
      if (name == key + "_b") priorityBanner = VantorUtils::ParserInt(value, 0);
    }
    for (const auto& [name, value] : conf->GetInterstitialOpts()) {
      if (name == key + "_f") priorityInterstitial = VantorUtils::ParserInt(value, 0);
    }
    for (const auto& [name, value] : conf->GetVideoOpts()) {
      if (name == key + "_v") priorityVideo = VantorUtils::ParserInt(value, 0);
    }
  }
  VantorUtils::Log("AdSdk GetPriority " + key + " priorityBanner = " + std::to_string(priorityBanner) +
                   ", priorityInterstitial = " + std::to_string(priorityInterstitial) +
                   ", priorityVideo = " + std::to_string(priorityVideo));
}

void AdBase::OnInit() {
  VantorUtils::Log(
      "AdSdk Init " + ToString() + ", appKey: " + appKey + ", idInterstitail: " + idInterstitail +
      ", priorityInterstitial = " + std::to_string(priorityInterstitial) + ", idVideo: " + idVideo +
      ", idBanner: " + idBanner + ", priorityVideo = " + std::to_string(priorityVideo));
  // With a null configuration Init still completes and logs, but nothing is requested.
  if (!adConf) return;
  // The event goes out before the request, so listeners see the attempt before any answer to it.
  if (adConf->showBanner && priorityBanner > 0) {
    SafeCallback(banner_request);
    RequestBanner();
  }
  if (adConf->showInterstitial && priorityInterstitial > 0) {
    SafeCallback(interstitial_request);
    RequestInterstitial();
  }
  if (adConf->showRewardedVideo && priorityVideo > 0) {
    SafeCallback(rewardvideo_request);
    RequestVideo();
  }
}

}  // namespace VantorSDK
