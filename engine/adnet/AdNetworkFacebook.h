// The second ad network's SDK as its adapters see it: placement objects (banner view, interstitial,
// rewarded video) with their callbacks, and the class-wide test-device registration. `SimFacebook` is
// the simulated network; tests may supply fakes. Objects are owned by whoever made them; callbacks arrive
// on the main thread from the frame loop's input phase.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/adnet/AdNetwork.h"

namespace engine {
class Node;
}

namespace engine::adnet {

class AdNetworkFacebook : public AdNetwork {
 public:
  enum class Position { top, bottom };
  static constexpr int kBannerHeight = 50;

  class Placement {
   public:
    virtual ~Placement() = default;
    // The object's views go under this node (null: over everything).
    virtual void Register(engine::Node* parent) = 0;
    virtual void Load() = 0;
    // Frees the object: it is no longer valid, and its views and pending callbacks go.
    virtual void Dispose() = 0;
    virtual bool IsValid() const = 0;
    std::function<void()> DidLoad;
    std::function<void(const std::string&)> DidFail;
  };

  class AdView : public Placement {
   public:
    // Shows a loaded view as a strip at the top or bottom; does nothing when not loaded.
    virtual void Show(Position position) = 0;
  };

  class Interstitial : public Placement {
   public:
    // Shows a loaded ad; false (and nothing shown) when not loaded or another full-screen ad is up.
    virtual bool Show() = 0;
    std::function<void()> DidClick;
    std::function<void()> DidClose;
  };

  class RewardedVideo : public Placement {
   public:
    virtual bool Show() = 0;  // as the interstitial's
    std::function<void()> WillLogImpression;
    std::function<void()> DidClick;
    std::function<void()> Complete;
    std::function<void()> DidClose;
  };

  virtual ~AdNetworkFacebook() = default;
  virtual std::unique_ptr<AdView> MakeAdView(const std::string& placementId, int height) = 0;
  virtual std::unique_ptr<Interstitial> MakeInterstitial(const std::string& placementId) = 0;
  virtual std::unique_ptr<RewardedVideo> MakeRewardedVideo(const std::string& placementId) = 0;
  // Class-wide: every object of the network treats this device as a test device.
  virtual void AddTestDevice(const std::string& deviceId) = 0;
};

}  // namespace engine::adnet
