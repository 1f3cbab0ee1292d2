// The contract every ad network adapter fulfils for the mediation core: what is loaded, the per-format
// priorities, show and hide, and one event callback for everything that happens (`AdEvent`, whose numbers
// appear in logs). The base answers "nothing loaded" and does nothing; adapters override. Owned by the
// mediation core's adapter list for the run. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace VantorSDK {

class AdConfig;

class AdBase {
 public:
  enum AdEvent : int32_t {
    banner_loaded = 0,
    banner_failed = 1,
    interstitial_loaded = 2,
    interstitial_failed = 3,
    interstitial_opened = 4,
    interstitial_closed = 5,
    rewardvideo_loaded = 6,
    rewardvideo_failed = 7,
    rewardvideo_opened = 8,
    rewardvideo_finished = 9,
    rewardvideo_closed = 10,
    interstitial_request = 11,
    rewardvideo_request = 12,
    banner_request = 13,
    ad_will_open = 14,
    ad_closed = 15,
  };
  using EventCallback = std::function<void(AdBase*, AdEvent)>;

  static constexpr int maxRetryTimes = 3;

  // A network's unit ids as its adapter takes them from the group key + "_ids": key + "_b", "_f", "_v"
  // and "app_key", each the last non-empty value given (an empty value never clears an id).
  struct UnitIds {
    std::string banner;
    std::string interstitial;
    std::string video;
    std::string appKey;
  };
  static UnitIds ReadUnitIds(const AdConfig& conf, const std::string& key);

  virtual ~AdBase() = default;

  // The provider key; the same on every call.
  virtual std::string ToString() const { return "adbase"; }
  virtual void ChangeParent(engine::Node* go) { goParent = go; }
  // The common start: callback, consent, counters, parent and configuration; then the priorities, the
  // unit ids under ToString() + "_ids", one log line and OnInit.
  virtual void Init(engine::Node* go, AdConfig* conf, bool gdprState, EventCallback callback);
  // The first requests: each switched-on format with a priority above 0 is announced, then requested.
  virtual void OnInit();
  virtual void RequestBanner() {}
  virtual void RequestInterstitial() {}
  virtual void RequestVideo() {}
  virtual void AddTestDevice(const std::string& deviceId) {}
  virtual void SplashScreen() {}
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual void ShowInterstitial() {}
  virtual void ShowRewardedVideo() {}
  virtual bool IsBannerLoaded() { return false; }
  virtual bool IsInterstitalLoaded() { return false; }
  virtual bool IsVideoLoaded() { return false; }
  virtual void OnPause(bool paused) {}
  virtual void SetMute() {}
  virtual void LoadBannerAgain() {}

  // Reads the three priorities from the banner, interstitial and video option groups; a value that does
  // not parse counts as 0, a missing one keeps the current priority.
  void GetPriority(const AdConfig* conf);

  // Reports an event through the callback, when one is set.
  void SafeCallback(AdEvent event) {
    if (eventCallback) eventCallback(this, event);
  }

  EventCallback eventCallback;
  int32_t priorityBanner = 0;
  int32_t priorityInterstitial = 0;
  int32_t priorityVideo = 0;
  engine::Ref<engine::Node> goParent;
  std::string appKey;
  std::string idBanner;
  std::string idInterstitail;
  std::string idVideo;
  AdConfig* adConf = nullptr;
  bool bannerLoaded = false;
  bool interstitialLoaded = false;
  int32_t bannerFailedTimes = 0;
  int32_t interstitialFailedTimes = 0;
  int32_t rewardVideoFailedTimes = 0;
  bool gdprAgreeState = true;
  bool bannerRequesting = false;
};

}  // namespace VantorSDK
