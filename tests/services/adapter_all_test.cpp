// What holds for every network adapter of the network list alike, over the simulated networks: each is
// made under its provider key, and with banners switched off none asks for a banner whatever its
// priority.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "services/ads/AdConfig.h"
#include "services/ads/NetworkAdapters.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"

namespace {

TEST(AdapterAllTest, WithBannersOffNoAdapterRequestsABannerWhateverItsPriority) {
  testing_support::TestHost host;
  engine::Random random(11);
  engine::adnet::AdSimulator sim(host.runtime(), random, VantorSDK::SimulatedNetworks());
  const VantorSDK::NetworkSdks sdks = VantorSDK::NetworkSdks::Of(sim);
  adapter_test::Trail trail;
  std::vector<std::shared_ptr<VantorSDK::AdBase>> adapters;
  std::map<std::string, std::string> values;
  for (const std::string& key : VantorSDK::NetworkAdapterKeys()) {
    auto adapter = VantorSDK::MakeNetworkAdapter(key, sdks, false);
    ASSERT_NE(adapter, nullptr) << key;
    EXPECT_EQ(adapter->ToString(), key);
    values["banner_opts"] += key + "_b=5;";
    values["full_opts"] += key + "_f=1;";
    values[key + "_ids"] = key + "_b=B;" + key + "_f=F;app_key=A";
    adapters.push_back(std::move(adapter));
  }
  auto config = services_test::MakeConfig(values);
  config->showBanner = false;
  config->showInterstitial = true;
  for (const auto& ad : adapters) ad->Init(nullptr, config.get(), true, adapter_test::Recorder(trail));
  host.RunSeconds(1.0);  // the maker's network loads once it has started
  EXPECT_EQ(std::count(trail.begin(), trail.end(), "event 13"), 0);  // banner_request
  EXPECT_EQ(std::count(trail.begin(), trail.end(), "event 11"),      // interstitial_request
            static_cast<std::ptrdiff_t>(adapters.size()));
  std::vector<std::string> requested;
  for (const auto& load : sim.loads()) {
    EXPECT_NE(load.format, "banner") << load.network << " " << load.unitId;
    requested.push_back(load.network);
  }
  // Every network of the list was asked for its interstitial.
  for (const std::string& name : sim.networkNames()) {
    EXPECT_NE(std::find(requested.begin(), requested.end(), name), requested.end()) << name;
  }
}

}  // namespace
