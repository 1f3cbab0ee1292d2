// The first network's adapter: one banner view, one interstitial and one rewarded object at a time,
// each request carrying "npa" = "1" when the player refused personalised ads, failed loads retried up to
// the third attempt. Made by the bootstrap, owned by the mediation core's adapter list for the run.
// Main thread; the network calls back through the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdNetworkAdmob.h"
#include "services/ads/AdBase.h"

namespace VantorSDK {

using AdNetworkAdmob = engine::adnet::AdNetworkAdmob;

class AdAdmob : public AdBase {
 public:
  // `forTest`: the bootstrap's test mode, in which the network's published test units are requested.
  explicit AdAdmob(AdNetworkAdmob& network, bool forTest = false) : network_(network), forTest_(forTest) {}

  std::string ToString() const override { return "admob"; }
  void RequestBanner() override;
  void RequestInterstitial() override;
  void RequestVideo() override;
  void AddTestDevice(const std::string& deviceId) override { testDeviceId = deviceId; }
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerLoaded() override { return bannerLoaded; }
  void ShowInterstitial() override;
  bool IsInterstitalLoaded() override { return interstitial && interstitial->IsLoaded(); }
  void ShowRewardedVideo() override;
  bool IsVideoLoaded() override { return rewardedAd && rewardedAd->IsLoaded(); }
  void LoadBannerAgain() override;

  std::unique_ptr<AdNetworkAdmob::BannerView> bannerView;
  std::unique_ptr<AdNetworkAdmob::Interstitial> interstitial;
  std::unique_ptr<AdNetworkAdmob::Rewarded> rewardedAd;
  bool getReward = false;
  std::string testDeviceId;
  bool hasRewardClosed = false;

 private:
  // A new request: the test device registered first, "npa" when consent is missing.
  AdNetworkAdmob::Request NewRequest();
  static void LogPaid(const AdNetworkAdmob::AdValue& value);
  // Replaced objects are kept until the next replacement of the same format, since the callback that
  // replaces one may still be running on it.
  template <class T>
  void Retire(std::unique_ptr<T>& current, std::vector<std::unique_ptr<T>>& retired) {
    retired.clear();
    if (current) retired.push_back(std::move(current));
  }

  AdNetworkAdmob& network_;
  bool forTest_;
  std::vector<std::unique_ptr<AdNetworkAdmob::BannerView>> retiredBanners_;
  std::vector<std::unique_ptr<AdNetworkAdmob::Interstitial>> retiredInterstitials_;
  std::vector<std::unique_ptr<AdNetworkAdmob::Rewarded>> retiredRewarded_;
  // Serial numbers of the rewarded objects: the last one made (rewardedAd) and the one last shown.
  uint64_t videoSerial_ = 0;
  uint64_t shownVideo_ = 0;
};

}  // namespace VantorSDK
