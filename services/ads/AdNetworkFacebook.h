// What the second network's adapters need from that network's SDK: placement objects (banner view,
// interstitial, rewarded video) with their callbacks, and the class-wide test-device registration.
// Implemented by the simulated network (and by test fakes); the adapter holds it for the run. Callbacks
// arrive on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace VantorSDK {

class AdNetworkFacebook {
 public:
  enum class Position { top, bottom };
  static constexpr int kBannerHeight = 50;

  class Placement {
   public:
    virtual ~Placement() = default;
    // The object's views go under this node.
    virtual void Register(engine::Node* parent) = 0;
    virtual void Load() = 0;
    virtual void Dispose() = 0;
    virtual bool IsValid() const = 0;
    std::function<void()> DidLoad;
    std::function<void(const std::string&)> DidFail;
  };

  class AdView : public Placement {
   public:
    virtual void Show(Position position) = 0;
  };

  class Interstitial : public Placement {
   public:
    virtual void Show() = 0;
    std::function<void()> DidClick;
    std::function<void()> DidClose;
  };

  class RewardedVideo : public Placement {
   public:
    virtual void Show() = 0;
    std::function<void()> WillLogImpression;
    std::function<void()> DidClick;
    std::function<void()> Complete;
    std::function<void()> DidClose;
  };

  virtual ~AdNetworkFacebook() = default;
  virtual std::unique_ptr<AdView> MakeAdView(const std::string& placementId, int height) = 0;
  virtual std::unique_ptr<Interstitial> MakeInterstitial(const std::string& placementId) = 0;
  virtual std::unique_ptr<RewardedVideo> MakeRewardedVideo(const std::string& placementId) = 0;
  virtual void AddTestDevice(const std::string& deviceId) = 0;
};

}  // namespace VantorSDK
