// One whole ad start for the mediation core's tests: the real `mahjong-services` on a copy of the sample
// data (remote settings with some values replaced, a chosen gate answer), the simulated networks tuned to
// fill every request within a few frames, and a small adapter factory on "MESSAGE_ADSDK_INIT" that makes
// the real adapters as the game's bootstrap does. Test code only; one per test case, after its TestHost.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/adnet/AdNetworkSettings.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/remote/RemoteSettings.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdInitObject.h"
#include "services/ads/AdLogicManager.h"
#include "services/ads/AdSdk.h"
#include "services/ads/NetworkAdapters.h"
#include "services/ads/OrvexRemoteConfig.h"
#include "services/ads/RemoteConfigProvider.h"
#include "services/ads/WatchDog.h"
#include "services/core/PubSub.h"
#include "services/core/ServicesEndpoints.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/ServicesProcess.h"
#include "tests/support/TestHost.h"

namespace adsdk_test {

using VantorSDK::AdBase;
using VantorSDK::AdSdk;

inline void ResetServicesClassState() {
  VantorSDK::AdConfig::ResetClassState();
  VantorSDK::OrvexRemoteConfig::ResetClassState();
  VantorSDK::RemoteConfigProvider::ResetClassState();
  engine::RemoteSettings::Shared().Reset();
  VantorSDK::ServicesEndpoints::Reset();
}

// Every network fills every request after 10-30 ms, never fails a show; ads last 0.1 s, and a finished
// video always reports its reward before its close. With self-closing on, an ad closes 0.15 s after it
// opened.
inline engine::adnet::AdNetworkSettings QuickNetworks() {
  engine::adnet::AdNetworkSettings settings = VantorSDK::DefaultNetworkSettings();
  for (auto& [name, net] : settings.networks) {
    net.supported = true;
    net.initLatencyMin = 0.01;
    net.initLatencyMax = 0.02;
    net.initFailureRate = 0;
    for (auto* format : {&net.banner, &net.interstitial, &net.rewarded}) {
      format->fillRate = 1;
      format->latencyMin = 0.01;
      format->latencyMax = 0.03;
      format->showFailureRate = 0;
      format->rewardFirstWeight = 1;
      format->closeFirstWeight = 0;
      format->noRewardWeight = 0;
      format->completedWeight = 1;
      format->skippedWeight = 0;
      format->unknownWeight = 0;
      format->countdownSeconds = 0.1;
      format->closeAfterSeconds = 0.1;
    }
  }
  settings.headlessCloseSeconds = 0.05;
  return settings;
}

class AdStartRun {
 public:
  struct InitSeen {
    std::string key;
    uint64_t frame = 0;
    bool gdprConsent = false;
  };

  // `values` replace (or, with an empty text, remove) entries of the sample remote settings; `gate` names
  // an answer of resources/Services/gate.
  AdStartRun(testing_support::TestHost& host, std::map<std::string, std::string> values,
             const std::string& gate = "miss", engine::adnet::AdNetworkSettings networks = QuickNetworks())
      : host_(host) {
    ResetServicesClassState();
    const std::filesystem::path sample = engine::Paths::ResourcesDir() / "Services";
    // A data folder of its own for every run, also for a second one after a restart.
    std::filesystem::path data = host.dataDir() / "server1";
    for (int n = 2; std::filesystem::exists(data); ++n)
      data = host.dataDir() / ("server" + std::to_string(n));
    std::filesystem::create_directories(data / "remote-settings");
    std::filesystem::copy(sample / "gate", data / "gate");
    nlohmann::ordered_json settings;
    std::ifstream(sample / "remote-settings/com.mirelo.mahjong.json") >> settings;
    for (const auto& [key, value] : values) {
      if (value.empty()) {
        settings.erase(key);
      } else {
        settings[key] = value;
      }
    }
    std::ofstream(data / "remote-settings/com.mirelo.mahjong.json") << settings.dump();
    server_ = std::make_unique<testing_support::ServicesProcess>(
        std::vector<std::string>{"--data", data.string(), "--gate", gate});
    ok_ = server_->ok() && VantorSDK::ServicesEndpoints::SetBase(server_->BaseUrl());
    EXPECT_TRUE(ok_) << server_->error();
    auto& remote = engine::RemoteSettings::Shared();
    remote.SetAddress(VantorSDK::ServicesEndpoints::RemoteSettings());
    remote.Fetch();
    EXPECT_TRUE(services_test::RunUntilReal(host_, [&] { return !remote.Fetching(); }));

    sim_ = std::make_unique<engine::adnet::AdSimulator>(host.runtime(), engine::Random::Shared(),
                                                        VantorSDK::SimulatedNetworks(), networks);
    // The adapter factory of the game's bootstrap: by provider key and the bidding flag.
    factory_ = [this](VantorSDK::AdInitObject* object) {
      inits.push_back({object->adName, host_.runtime().clock().frameCount(), object->gdprConsent});
      std::shared_ptr<AdBase> ad = Make(object->adName);
      if (!ad) return;
      ad->Init(object->canvasGo.get(), object->adConfig, object->gdprConsent, object->OnAdEvent);
      AdSdk::Instance()->SetAdList(ad);
    };
    eventListener_ = [this](AdBase* ad, AdBase::AdEvent event) { events.push_back({ad, event}); };
    cancelListener_ = [this] { ++cancels; };
    VantorSDK::PubSub::AddListener<VantorSDK::AdInitObject*>(AdSdk::MESSAGE_ADSDK_INIT, factory_);
    VantorSDK::PubSub::AddListener<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT, eventListener_);
    VantorSDK::PubSub::AddListener(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT, cancelListener_);
  }

  ~AdStartRun() {
    VantorSDK::PubSub::RemoveListener<VantorSDK::AdInitObject*>(AdSdk::MESSAGE_ADSDK_INIT, factory_);
    VantorSDK::PubSub::RemoveListener<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT, eventListener_);
    VantorSDK::PubSub::RemoveListener(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT, cancelListener_);
    // The adapters hold the simulated networks, which go first.
    if (AdSdk* sdk = AdSdk::Instance()) {
      sdk->currentBanner = nullptr;
      sdk->adList.clear();
    }
    sim_.reset();
    server_.reset();
    ResetServicesClassState();
  }

  bool ok() const { return ok_; }
  engine::adnet::AdSimulator& sim() { return *sim_; }
  AdSdk& sdk() { return *AdSdk::Instance(); }
  engine::Node* canvas() { return canvas_; }

  // The game's start: a canvas, then the start sequence.
  void Start() {
    canvas_ = host_.scene().CreateRoot("Canvas");
    VantorSDK::AdLogicManager::Instance()->InitAds(canvas_);
  }

  // Runs until the gate has answered (false after 10 s of real time).
  bool WaitForGate() {
    return services_test::RunUntilReal(host_, [] { return VantorSDK::WatchDog::Instance()->isInit(); });
  }

  // Runs until the adapter list holds `count` adapters.
  bool WaitForAdapters(size_t count) {
    return services_test::RunUntilReal(
        host_, [&] { return sdk().adList.size() >= count; }, 20);
  }

  // Runs until the adapter of the key has the format loaded ("banner", "interstitial", "video").
  bool WaitLoaded(const std::string& key, const std::string& format) {
    AdBase* ad = Find(key);
    if (!ad) return false;
    return host_.RunUntil([&] {
      return format == "banner"         ? ad->IsBannerLoaded()
             : format == "interstitial" ? ad->IsInterstitalLoaded()
                                        : ad->IsVideoLoaded();
    });
  }

  AdBase* Find(const std::string& key) {
    for (const auto& ad : sdk().adList) {
      if (ad->ToString() == key) return ad.get();
    }
    return nullptr;
  }

  std::vector<std::string> AdapterKeys() {
    std::vector<std::string> keys;
    for (const auto& ad : sdk().adList) keys.push_back(ad->ToString());
    return keys;
  }

  int CountEvents(AdBase::AdEvent event) const {
    int n = 0;
    for (const auto& [ad, e] : events) n += e == event;
    return n;
  }

  std::vector<InitSeen> inits;
  std::vector<std::pair<AdBase*, AdBase::AdEvent>> events;
  int cancels = 0;

 private:
  std::shared_ptr<AdBase> Make(const std::string& key) {
    // As the game's bootstrap makes them: the bidding variant and the plain first-network adapters
    // exclude each other; every adapter comes from the one table over the simulated networks.
    const bool bidding = VantorSDK::AdConfig::hasAdmobBidding;
    if (key == "admobbid" && !bidding) return nullptr;
    if ((key == "admob" || key == "admob2") && bidding) return nullptr;
    return VantorSDK::MakeNetworkAdapter(key, VantorSDK::NetworkSdks::Of(*sim_), false);
  }

  testing_support::TestHost& host_;
  VantorSDK::PubSub::Callback<VantorSDK::AdInitObject*> factory_;
  VantorSDK::PubSub::Callback<AdBase*, AdBase::AdEvent> eventListener_;
  VantorSDK::PubSub::Callback<> cancelListener_;
  std::unique_ptr<testing_support::ServicesProcess> server_;
  std::unique_ptr<engine::adnet::AdSimulator> sim_;
  engine::Node* canvas_ = nullptr;
  bool ok_ = false;
};

}  // namespace adsdk_test
