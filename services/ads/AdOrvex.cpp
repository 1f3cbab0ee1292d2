/*
 * Drives one ad network as its init, load and show listener: once initialisation completes both
 * units are loaded, a load callback sets the matching flag, and the show calls do nothing until
 * that flag is set. A show sends ad_will_open, and a failed or completed one ends in ad_closed, so
 * whoever waits for the close is released either way. A muted video also saves the master volume,
 * which both endings put back.
 */
#include "services/ads/AdOrvex.h"

#include "engine/adnet/AdNetworkOrvex.h"
#include "engine/log/Log.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

void AdOrvex::OnInit() {
  if (!network_.IsSupported()) {
    VantorUtils::Log("Unable to initialize Orvex Ads. Platform not supported.");
  } else if (network_.IsInitialized()) {
    VantorUtils::Log("Orvex Ads is already initialized.");
  } else {
    network_.Initialize(appKey, false, this);
  }
  // The request events of the switched-on formats; the units themselves load on initialisation.
  AdBase::OnInit();
}

void AdOrvex::OnInitializationComplete() {
  engine::Log::Info("Orvex Ads initialization complete.");
  SafeCallback(rewardvideo_loaded);
  SafeCallback(interstitial_loaded);
  network_.Load(idInterstitail, this);
  network_.Load(idVideo, this);
}

void AdOrvex::OnInitializationFailed(AdNetworkOrvex::InitError error, const std::string& message) {
  engine::Log::Info(std::string("Orvex Ads Initialization Failed: ") + AdNetworkOrvex::Name(error) + " - " +
                    message);
}

void AdOrvex::OnUnitLoaded(const std::string& unitId) {
  if (unitId == idInterstitail) {
    interstitailLoaded = true;
  } else if (unitId == idVideo) {
    rewardVideoLoaded = true;
  }
}

void AdOrvex::OnUnitFailedToLoad(const std::string& unitId, AdNetworkOrvex::LoadError error,
                                 const std::string& message) {
  engine::Log::Info("Error loading Ad Unit: " + unitId + " - " + AdNetworkOrvex::Name(error) + " - " +
                    message);
}

void AdOrvex::ShowInterstitial() {
  if (!interstitailLoaded) return;
  SafeCallback(ad_will_open);
  network_.Show(idInterstitail, this);
}

void AdOrvex::ShowRewardedVideo() {
  if (!rewardVideoLoaded) return;
  // At a volume of 0.8 the first show stores 0.8 and sets 0. If another show came before the
  // close, the stored value would be left alone, since reading again would pick up 0 and lose the
  // player's level.
  if (mute) {
    // Kept so the close (or a failed show) gives the player their sound back.
    if (!volumeBeforeShow_) volumeBeforeShow_ = network_.MasterVolume();
    network_.SetMasterVolume(0);
  }
  SafeCallback(ad_will_open);
  network_.Show(idVideo, this);
}

void AdOrvex::RestoreVolume() {
  // Both endings call this for unmuted shows and interstitials too; the empty value makes those
  // calls do nothing, and the reset below keeps a later one from undoing a volume change made
  // since.
  if (!volumeBeforeShow_) return;
  network_.SetMasterVolume(*volumeBeforeShow_);
  volumeBeforeShow_.reset();
}

void AdOrvex::OnShowFailure(const std::string& unitId, AdNetworkOrvex::ShowError error,
                            const std::string& message) {
  engine::Log::Info("Error showing Ad Unit " + unitId + ": " + AdNetworkOrvex::Name(error) + " - " + message);
  network_.Load(unitId, this);
  RestoreVolume();
  // The caller announced an opening and waits for a close; a show that never started ends here.
  SafeCallback(ad_closed);
}

void AdOrvex::OnShowComplete(const std::string& unitId, AdNetworkOrvex::CompletionState state) {
  using State = AdNetworkOrvex::CompletionState;
  // The reward is reported only for a video watched to the end, and before ad_closed; a skipped
  // one gets the reload without the reward.
  if (unitId == idVideo && state == State::completed) {
    SafeCallback(rewardvideo_finished);
    engine::Log::Info("Orvex Ads Rewarded Ad Completed");
    network_.Load(idVideo, this);
    SafeCallback(rewardvideo_loaded);
  } else if (unitId == idVideo && state == State::skipped) {
    engine::Log::Info("Orvex Ads Rewarded Ad Completed");
    network_.Load(idVideo, this);
    SafeCallback(rewardvideo_loaded);
  } else if (unitId == idInterstitail && state == State::completed) {
    engine::Log::Info("Orvex Ads Interstitail Ad Completed");
    network_.Load(idInterstitail, this);
    SafeCallback(interstitial_loaded);
  }
  RestoreVolume();
  SafeCallback(ad_closed);
}

}  // namespace VantorSDK
