// What `mahjong-tool services config` prints for a network's ids is what that network's adapter takes
// from the same configuration, however the ids group repeats or empties a name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/services/ServicesTestSupport.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"
#include "tools/services/ConfigReport.h"

namespace {

TEST(ConfigReport, TheIdsPrintedAreTheOnesTheAdapterTakes) {
  struct Case {
    const char* ids;     // the "fb_ids" group
    const char* banner;  // what the adapter and the report must both hold
    const char* interstitial;
    const char* appKey;
  };
  const std::vector<Case> cases = {
      {"fb_b=B1;fb_b=", "B1", "", ""},
      {"fb_b=;fb_b=B2", "B2", "", ""},
      {"fb_b=B1;fb_b=B2;fb_f=F1;fb_f=", "B2", "F1", ""},
      {"app_key=K;app_key=;fb_x=X;fb_f=F", "", "F", "K"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids);
    testing_support::TestHost host;
    auto config = services_test::MakeConfig({{"fb_ids", c.ids}});
    config->providers = {"fb"};
    adapter_test::Trail trail;
    adapter_test::FakeFacebook network{trail};
    VantorSDK::AdFacebook adapter(network);
    adapter.Init(nullptr, config.get(), true, adapter_test::Recorder(trail));
    ASSERT_EQ(adapter.idBanner, c.banner);
    ASSERT_EQ(adapter.idInterstitail, c.interstitial);
    ASSERT_EQ(adapter.appKey, c.appKey);

    const auto report = tools::DescribeAdConfig(*config);
    const nlohmann::ordered_json expected = {{"fb_b", adapter.idBanner},
                                             {"fb_f", adapter.idInterstitail},
                                             {"fb_v", adapter.idVideo},
                                             {"app_key", adapter.appKey}};
    EXPECT_EQ(report["networks"]["fb"]["ids"], expected);
  }
}

}  // namespace
