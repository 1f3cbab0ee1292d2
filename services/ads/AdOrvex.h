// The engine maker's network adapter: initialises the network, whose interstitial and video units load
// on initialisation and count as loaded from their first load on; shows them with itself as listener.
// A muted video lowers the game's volume for the show only. Made by the bootstrap, owned by the mediation
// core's adapter list for the run. Main thread; the network calls back through the frame loop.
#pragma once

#include <optional>
#include <string>

#include "engine/adnet/AdNetworkOrvex.h"
#include "services/ads/AdBase.h"

namespace VantorSDK {

using AdNetworkOrvex = engine::adnet::AdNetworkOrvex;

class AdOrvex : public AdBase,
                public AdNetworkOrvex::InitListener,
                public AdNetworkOrvex::LoadListener,
                public AdNetworkOrvex::ShowListener {
 public:
  explicit AdOrvex(AdNetworkOrvex& network) : network_(network) {}

  std::string ToString() const override { return "orv"; }
  void OnInit() override;
  void ShowInterstitial() override;
  bool IsInterstitalLoaded() override { return interstitailLoaded; }
  void ShowRewardedVideo() override;
  bool IsVideoLoaded() override { return rewardVideoLoaded; }
  void SetMute() override { mute = true; }

  void OnInitializationComplete() override;
  void OnInitializationFailed(AdNetworkOrvex::InitError error, const std::string& message) override;
  void OnUnitLoaded(const std::string& unitId) override;
  void OnUnitFailedToLoad(const std::string& unitId, AdNetworkOrvex::LoadError error,
                          const std::string& message) override;
  void OnShowFailure(const std::string& unitId, AdNetworkOrvex::ShowError error,
                     const std::string& message) override;
  void OnShowStart(const std::string&) override {}
  void OnShowClick(const std::string&) override {}
  void OnShowComplete(const std::string& unitId, AdNetworkOrvex::CompletionState state) override;

  bool mute = false;
  bool interstitailLoaded = false;
  bool rewardVideoLoaded = false;

 private:
  // Puts back the volume a muted video lowered, once.
  void RestoreVolume();

  AdNetworkOrvex& network_;
  std::optional<float> volumeBeforeShow_;
};

}  // namespace VantorSDK
