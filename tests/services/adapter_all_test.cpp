// What holds for every network adapter alike: provider keys, and no banner asked for by anyone while
// banners are switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/AdAdmob.h"
#include "services/ads/AdAdmob2.h"
#include "services/ads/AdAdmobBid.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdFacebook.h"
#include "services/ads/AdFacebook2.h"
#include "services/ads/AdOrvex.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"

namespace {

// One trail and one config serve all six adapters, so a single stray banner request from any of
// them shows up in the shared counts. The three admob variants also share one fake network, and
// the two fb variants another.
TEST(AdapterAllTest, WithBannersOffNoAdapterRequestsABannerWhateverItsPriority) {
  testing_support::TestHost host;
  adapter_test::Trail trail;
  adapter_test::FakeAdmob admob{trail};
  adapter_test::FakeFacebook fb{trail};
  adapter_test::FakeOrvex orv{trail};
  std::vector<std::unique_ptr<VantorSDK::AdBase>> adapters;
  adapters.push_back(std::make_unique<VantorSDK::AdAdmob>(admob));
  adapters.push_back(std::make_unique<VantorSDK::AdAdmob2>(admob));
  adapters.push_back(std::make_unique<VantorSDK::AdAdmobBid>(admob));
  adapters.push_back(std::make_unique<VantorSDK::AdFacebook>(fb));
  adapters.push_back(std::make_unique<VantorSDK::AdFacebook2>(fb));
  adapters.push_back(std::make_unique<VantorSDK::AdOrvex>(orv));
  // Banner priority is 5 and interstitial priority 1 for each key, so a missing banner can't be
  // put down to a zero or lower priority. The switch set below is what has to stop it.
  std::map<std::string, std::string> values = {
      {"banner_opts", "admob_b=5;admob2_b=5;admobbid_b=5;fb_b=5;fb2_b=5;orv_b=5"},
      {"full_opts", "admob_f=1;admob2_f=1;admobbid_f=1;fb_f=1;fb2_f=1;orv_f=1"},
  };
  std::vector<std::string> keys;
  for (const auto& ad : adapters) {
    keys.push_back(ad->ToString());
    // Builds each adapter's own id group from its key, for example admob_ids holding
    // admob_b=B;admob_f=F. Without a banner id an adapter could skip the request for that reason
    // alone, and the test would prove nothing.
    values[ad->ToString() + "_ids"] = ad->ToString() + "_b=B;" + ad->ToString() + "_f=F";
  }
  // The comparison is ordered, so the keys must follow the order in which the adapters were pushed
  // above.
  EXPECT_EQ(keys, (std::vector<std::string>{"admob", "admob2", "admobbid", "fb", "fb2", "orv"}));
  auto config = services_test::MakeConfig(values);
  config->showBanner = false;
  config->showInterstitial = true;
  for (const auto& ad : adapters) ad->Init(nullptr, config.get(), true, adapter_test::Recorder(trail));
  EXPECT_EQ(std::count(trail.begin(), trail.end(), "event 13"), 0);
  EXPECT_EQ(std::count(trail.begin(), trail.end(), "banner load"), 0);
  // Checks the factories as well as the loads, because a view could be created without being
  // loaded. FakeOrvex has no banner objects, so that adapter is covered by the event count alone.
  EXPECT_TRUE(admob.banners.empty() && fb.views.empty());
  // Six interstitial announcements, one per adapter, show that each Init really ran its first
  // requests, so the zero counts above are not just the result of nothing happening.
  EXPECT_EQ(std::count(trail.begin(), trail.end(), "event 11"), 6);
}

}  // namespace
