// Helpers shared by the services tests: frames run until a condition holds while real requests travel to
// the local server, and a configuration whose remote values come from a table.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "services/ads/AdBase.h"
#include "services/ads/AdConfig.h"
#include "services/ads/RemoteConfigProvider.h"
#include "tests/support/TestHost.h"

namespace services_test {

// Runs frames (with a short real pause each, so sockets can move) until pred holds or `seconds` of real
// time pass.
template <class Pred>
bool RunUntilReal(testing_support::TestHost& host, Pred pred, double seconds = 10.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    host.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Remote values from a table, standing in for the remote-settings service.
class TableRemoteConfig : public VantorSDK::RemoteConfigProvider {
 public:
  explicit TableRemoteConfig(std::map<std::string, std::string> values) : values_(std::move(values)) {}
  std::string GetValue(const std::string& key) override {
    auto it = values_.find(key);
    return it == values_.end() ? "" : it->second;
  }

 private:
  std::map<std::string, std::string> values_;
};

inline std::unique_ptr<VantorSDK::AdConfig> MakeConfig(std::map<std::string, std::string> values) {
  auto config = std::make_unique<VantorSDK::AdConfig>();
  config->remoteConfig = std::make_unique<TableRemoteConfig>(std::move(values));
  config->isInit = true;
  return config;
}

// An adapter whose interstitial and video are loaded and whose shows are only counted (no ad opens).
class CountingAdapter : public VantorSDK::AdBase {
 public:
  std::string ToString() const override { return "orv"; }
  bool IsInterstitalLoaded() override { return true; }
  bool IsVideoLoaded() override { return true; }
  bool IsBannerLoaded() override { return true; }
  void ShowInterstitial() override { ++interstitialShows; }
  void ShowRewardedVideo() override { ++videoShows; }
  void ShowBanner() override { ++bannerShows; }
  int interstitialShows = 0;
  int videoShows = 0;
  int bannerShows = 0;
};

}  // namespace services_test
