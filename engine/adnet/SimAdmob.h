// The simulated first ad network: banner views, interstitial and rewarded objects that fill or fail
// after a drawn latency, show test ads and report paid events, as `AdSimulator`'s settings say. Owned by
// `AdSimulator`; the objects it makes are owned by the caller. Main thread.
#pragma once

#include <memory>

#include "engine/adnet/AdNetworkAdmob.h"

namespace engine::adnet {

class AdSimulator;

class SimAdmob : public AdNetworkAdmob {
 public:
  // Its member of the settings file and of the load records, and the name its test ads show.
  static constexpr const char* kName = "admob";
  static constexpr const char* kDisplayName = "First Network";
  static constexpr bool kHasBanner = true;

  // Height of the anchored adaptive banner across the 720-unit portrait canvas.
  static constexpr float kAdaptiveBannerHeight = 110;

  explicit SimAdmob(AdSimulator& sim) : sim_(sim) {}

  std::unique_ptr<BannerView> MakeBannerView(const std::string& unitId, Position position) override;
  std::unique_ptr<Interstitial> MakeInterstitial(const std::string& unitId) override;
  std::unique_ptr<Rewarded> MakeRewarded(const std::string& unitId) override;
  void SetTestDeviceIds(const std::vector<std::string>& ids) override;
  // Reports the two bidding adapters (the second network's and the maker's) after the network's start
  // latency; each is ready unless the start-failure draw says otherwise.
  void Initialize(InitCompletion onComplete) override;

 private:
  AdSimulator& sim_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace engine::adnet
