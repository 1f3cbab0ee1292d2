// The simulated second ad network: placement objects (banner view, interstitial, rewarded video) that
// fill or fail after a drawn latency and show test ads, as `AdSimulator`'s settings say, and the
// class-wide test-device list. Owned by `AdSimulator`; the objects it makes are owned by the caller.
// Main thread.
#pragma once

#include "engine/adnet/AdNetworkFacebook.h"

namespace engine::adnet {

class AdSimulator;

class SimFacebook : public AdNetworkFacebook {
 public:
  // Its member of the settings file and of the load records, and the name its test ads show.
  static constexpr const char* kName = "facebook";
  static constexpr const char* kDisplayName = "Second Network";
  static constexpr bool kHasBanner = true;

  // Canvas units per size unit of the network (a 360-unit wide phone on the 720-unit canvas).
  static constexpr float kUnitsPerPoint = 2;

  explicit SimFacebook(AdSimulator& sim) : sim_(sim) {}

  std::unique_ptr<AdView> MakeAdView(const std::string& placementId, int height) override;
  std::unique_ptr<Interstitial> MakeInterstitial(const std::string& placementId) override;
  std::unique_ptr<RewardedVideo> MakeRewardedVideo(const std::string& placementId) override;
  void AddTestDevice(const std::string& deviceId) override;

 private:
  AdSimulator& sim_;
};

}  // namespace engine::adnet
