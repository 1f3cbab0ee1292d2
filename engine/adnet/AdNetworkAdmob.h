// The first ad network's SDK as its adapters see it: banner views, interstitial and rewarded objects, a
// request with extras, paid events and the test-device list. `SimAdmob` is the simulated network; tests
// may supply fakes. Objects are owned by whoever made them; callbacks arrive on the main thread, from
// the frame loop's input phase, never inside the call that caused them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdNetwork.h"

namespace engine::adnet {

class AdNetworkAdmob : public AdNetwork {
 public:
  // Built fresh for every load; the extra "npa" = "1" asks for non-personalised ads.
  struct Request {
    std::map<std::string, std::string> extras;
  };
  // A paid event: the ad's value in micros of the currency, how precise the value is, the currency.
  struct AdValue {
    int64_t valueMicros = 0;
    int precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
    std::string currencyCode;
  };
  enum class Position { top, bottom };

  class BannerView {
   public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const Request& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the view off the screen for good and silences its pending callbacks.
    virtual void Destroy() = 0;
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
  };

  class Interstitial {
   public:
    virtual ~Interstitial() = default;
    virtual void LoadAd(const Request& request) = 0;
    // Does nothing unless loaded; a shown ad is no longer loaded.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void(const AdValue&)> OnAdPaid;
  };

  class Rewarded {
   public:
    virtual ~Rewarded() = default;
    virtual void LoadAd(const Request& request) = 0;
    virtual void Show() = 0;
    virtual bool IsLoaded() const = 0;
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnUserEarnedReward;
    std::function<void()> OnAdClosed;
    std::function<void(const AdValue&)> OnAdPaid;
  };

  // The network's published test units, used in test mode.
  static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

  virtual ~AdNetworkAdmob() = default;
  // The banner's size is the anchored adaptive banner at the full screen width.
  virtual std::unique_ptr<BannerView> MakeBannerView(const std::string& unitId, Position position) = 0;
  virtual std::unique_ptr<Interstitial> MakeInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<Rewarded> MakeRewarded(const std::string& unitId) = 0;
  // Replaces the list of test devices.
  virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;

  // The SDK's start: the completion report lists each of its bidding adapters with its state.
  struct AdapterStatus {
    std::string name;
    int state = 0;  // 0 not ready, 1 ready
  };
  using InitCompletion = std::function<void(const std::vector<AdapterStatus>&)>;
  virtual void Initialize(InitCompletion onComplete) = 0;
};

}  // namespace engine::adnet
