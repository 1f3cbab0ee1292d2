// The second network's adapter: banner, interstitial and rewarded-video placements registered under the
// interface root, a banner re-requested each time it is hidden, failed loads retried up to the third
// attempt. Made by the bootstrap, owned by the mediation core's adapter list for the run. Main thread; the
// network calls back through the frame loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdNetworkFacebook.h"
#include "services/ads/AdBase.h"

namespace VantorSDK {

using AdNetworkFacebook = engine::adnet::AdNetworkFacebook;

class AdFacebook : public AdBase {
 public:
  explicit AdFacebook(AdNetworkFacebook& network) : network_(network) {}

  std::string ToString() const override { return "fb"; }
  void RequestBanner() override;
  void RequestInterstitial() override;
  void RequestVideo() override;
  void AddTestDevice(const std::string& deviceId) override { network_.AddTestDevice(deviceId); }
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerLoaded() override { return bannerLoaded; }
  void ShowInterstitial() override;
  bool IsInterstitalLoaded() override { return interstitialLoaded; }
  void ShowRewardedVideo() override;
  bool IsVideoLoaded() override { return videoLoaded; }
  void LoadBannerAgain() override;

  std::unique_ptr<AdNetworkFacebook::AdView> bannerAd;
  std::unique_ptr<AdNetworkFacebook::Interstitial> interstitialAd;
  std::unique_ptr<AdNetworkFacebook::RewardedVideo> rewardedVideoAd;
  bool videoLoaded = false;
  bool getReward = false;

 private:
  // Disposes a placement that is still valid and keeps the object until the next replacement, since the
  // callback that replaces one may still be running on it.
  template <class T>
  void Retire(std::unique_ptr<T>& current, std::vector<std::unique_ptr<T>>& retired) {
    retired.clear();
    if (!current) return;
    if (current->IsValid()) current->Dispose();
    retired.push_back(std::move(current));
  }

  AdNetworkFacebook& network_;
  std::vector<std::unique_ptr<AdNetworkFacebook::AdView>> retiredBanners_;
  std::vector<std::unique_ptr<AdNetworkFacebook::Interstitial>> retiredInterstitials_;
  std::vector<std::unique_ptr<AdNetworkFacebook::RewardedVideo>> retiredVideos_;
};

}  // namespace VantorSDK
