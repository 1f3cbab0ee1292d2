// The ads' bootstrap: made in the loading scene on the services' own overlay canvas and kept across
// scene changes. It registers the game's listeners on the services' message bus, starts the services
// (settings, gate, mediation core) through AdLogicManager, makes each network adapter when the core asks
// for it, reports ad events to analytics, shows the banner when one loads, and forwards the app's pause
// and resume to the core and to the retention notification. Main thread.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "services/ads/AdBase.h"
#include "services/ads/NetworkAdapters.h"

namespace VantorSDK {
class AdConfig;
struct AdInitObject;
}  // namespace VantorSDK

class AdInit : public engine::Component {
  ENGINE_COMPONENT(AdInit, "AdInit")

 public:
  // Preference keys of the developer switches (plain values of the preference store).
  static constexpr const char* kTestAdKey = "testAd";
  static constexpr const char* kTestAdmobBiddingKey = "testAdmobBidding";
  static constexpr const char* kTestDeviceHashKey = "testDeviceHash";

  // Test mode: the first network's adapters ask for its published test units.
  static inline bool forTest = false;
  // Forces the bidding variant of the first network.
  static inline bool testAdmobBiding = false;
  // Never changed: the test device id is read from the preference store instead.
  static inline std::string testDeviceHash;

  // `networks`: the SDKs the adapters are made over; `root`: where dialogs and ad views go.
  AdInit(VantorSDK::NetworkSdks networks, engine::Node* root) : networks_(networks), uiRoot(root) {}

  // Makes the bootstrap on a root canvas of its own ("AdCanvas", over the scenes and kept across their
  // changes) in the active scene. Its Awake asks the gate at once when a services server is set; without
  // one it asks nothing and starts no ads, and still drives the retention notification.
  static AdInit* Make(VantorSDK::NetworkSdks networks);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void OnAdConfigReady(VantorSDK::AdConfig* config);
  void OnAdInit(const VantorSDK::AdInitObject& obj);
  void OnAdSdkEventFire(VantorSDK::AdBase* ad, VantorSDK::AdBase::AdEvent event);
  void OnOpenAdsLoaded(int resumeVideo);

  // The analytics name of an ad event; null for the four that are not reported.
  static const char* AnalyticsName(VantorSDK::AdBase::AdEvent event);

 private:
  void RegisterTestDevice();

  VantorSDK::NetworkSdks networks_;

 public:
  engine::Ref<engine::Node> uiRoot;
};
