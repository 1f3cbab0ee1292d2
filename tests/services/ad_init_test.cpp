// The ads' bootstrap: which adapter each provider key makes (with and without the bidding variant),
// one analytics line per mapped ad event, the test devices, the banner wish after banner_loaded, and
// the pause and resume reaching the retention notification.
#include <gtest/gtest.h>

#include "app/gameservices/AdInit.h"

#include <algorithm>

#include "engine/adnet/AdSimulator.h"
#include "engine/notify/LocalNotifications.h"
#include "engine/platform/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdInitObject.h"
#include "services/ads/AdSdk.h"
#include "services/ads/NetworkAdapters.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"

namespace {

using VantorSDK::AdBase;
using VantorSDK::AdSdk;

class AdInitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    VantorSDK::AdConfig::ResetClassState();
    AdInit::forTest = AdInit::testAdmobBiding = false;
  }
  // The recording stand-ins under their networks' names.
  static VantorSDK::NetworkSdks Fakes(adapter_test::FakeAdmob& a, adapter_test::FakeFacebook& f,
                                      adapter_test::FakeOrvex& o) {
    return {{{"admob", &a}, {"facebook", &f}, {"orvex", &o}}};
  }
  AdInit* Make() {
    init_ = AdInit::Make(Fakes(admob, facebook, orvex));
    return init_;
  }
  testing_support::TestHost host;
  adapter_test::Trail trail;
  adapter_test::FakeAdmob admob{trail};
  adapter_test::FakeFacebook facebook{trail};
  adapter_test::FakeOrvex orvex{trail};
  AdInit* init_ = nullptr;
};

TEST_F(AdInitTest, TheFactoryMakesOneAdapterPerKnownKeyAndTheBiddingVariantExcludesThePlainOne) {
  // Every network of the list, simulated; the first network's plain and bidding adapters exclude each
  // other, every other key of the list makes its adapter, keys without a network make none.
  engine::Random random(5);
  engine::adnet::AdSimulator sim(host.runtime(), random, VantorSDK::SimulatedNetworks());
  std::vector<std::string> keys = VantorSDK::NetworkAdapterKeys();
  for (const char* plain : {"admob", "admob2", "admobbid", "fb", "fb2", "orv"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), plain), keys.end()) << plain;
  }
  const std::vector<std::string> listed = keys;
  keys.insert(keys.end(), {"own", "bogus", ""});
  AdInit* init = AdInit::Make(VantorSDK::NetworkSdks::Of(sim));
  for (const bool bidding : {false, true}) {
    std::vector<std::string> expected;
    for (const auto& key : listed) {
      const bool plainFirst = key == "admob" || key == "admob2";
      if (bidding ? plainFirst : key == "admobbid") continue;
      expected.push_back(key);
    }
    AdSdk* sdk = AdSdk::Instance();
    ASSERT_NE(sdk, nullptr);
    sdk->adList.clear();
    VantorSDK::AdConfig::hasAdmobBidding = bidding;
    for (const auto& key : keys) {
      VantorSDK::AdInitObject obj;
      obj.adName = key;
      init->OnAdInit(obj);
    }
    std::vector<std::string> made;
    for (const auto& ad : sdk->adList) made.push_back(ad->ToString());
    EXPECT_EQ(made, expected) << "bidding " << bidding;
  }
}

TEST_F(AdInitTest, EveryMappedAdEventGivesOneAnalyticsLineAndTheOthersNone) {
  AdInit* init = Make();
  auto ad = VantorSDK::MakeNetworkAdapter("fb", Fakes(admob, facebook, orvex), false);
  for (int e = AdBase::banner_loaded; e <= AdBase::ad_closed; ++e) {
    const auto event = static_cast<AdBase::AdEvent>(e);
    host.ClearLogs();
    init->OnAdSdkEventFire(ad.get(), event);
    const char* name = AdInit::AnalyticsName(event);
    const bool unmapped = event == AdBase::interstitial_closed || event == AdBase::rewardvideo_closed ||
                          event == AdBase::ad_will_open || event == AdBase::ad_closed;
    EXPECT_EQ(name == nullptr, unmapped) << e;
    EXPECT_EQ(host.CountLog("============umeng onevent: "), unmapped ? 0 : 1) << e;
    if (name) {
      EXPECT_EQ(host.CountLog(std::string("umeng onevent: ") + name + ":fb="), 1) << name;
    }
  }
}

TEST_F(AdInitTest, TheTestDeviceIsRegisteredOncePerSwitchThatIsOn) {
  struct Case {
    int testAd, bidding;
    std::string hash;
    size_t registrations;
  };
  for (const Case& c : {Case{0, 0, "abc", 0}, Case{1, 0, "abc", 1}, Case{0, 1, "abc", 1},
                        Case{1, 1, "abc", 2}, Case{1, 1, "", 0}}) {
    engine::Prefs& prefs = engine::PlayerPrefs::Get();
    prefs.SetInt(AdInit::kTestAdKey, c.testAd);
    prefs.SetInt(AdInit::kTestAdmobBiddingKey, c.bidding);
    prefs.SetString(AdInit::kTestDeviceHashKey, c.hash);
    facebook.testDevices.clear();
    adapter_test::FakeFacebook fresh{trail};
    AdInit::Make(Fakes(admob, fresh, orvex));
    EXPECT_EQ(fresh.testDevices.size(), c.registrations) << c.testAd << c.bidding << c.hash;
    EXPECT_EQ(AdInit::forTest, c.testAd == 1);
    EXPECT_EQ(AdInit::testAdmobBiding, c.bidding == 1);
  }
}

TEST_F(AdInitTest, ABannerLoadedAfterTheGameHidTheBannerTurnsTheWishBackOn) {
  AdInit* init = Make();
  AdSdk* sdk = AdSdk::Instance();
  sdk->HideBanner();
  ASSERT_FALSE(sdk->showBanner);
  auto ad = VantorSDK::MakeNetworkAdapter("admob", Fakes(admob, facebook, orvex), false);
  init->OnAdSdkEventFire(ad.get(), AdBase::banner_loaded);
  EXPECT_TRUE(sdk->showBanner);
}

TEST_F(AdInitTest, PausesScheduleTheInvitationAndResumesCancelItSoAtMostOneIsPending) {
  Make();
  host.RunFrames(2);  // Start: the sender's manager is initialised
  auto& notifications = engine::LocalNotifications::Shared();
  // The pause takes effect within the call: the notification is pending before another frame runs.
  host.runtime().SetPaused(true);
  ASSERT_EQ(notifications.Pending().size(), 1u);
  EXPECT_EQ(notifications.Pending()[0].id, 10001);
  host.runtime().SetPaused(false);
  EXPECT_TRUE(notifications.Pending().empty());
  // If a resume left its notification behind, the next pause would bring the count to two and fail
  // the check inside the loop.
  for (int i = 0; i < 100; ++i) {
    host.runtime().SetPaused(true);
    EXPECT_LE(notifications.Pending().size(), 1u);
    host.runtime().SetPaused(false);
  }
  EXPECT_TRUE(notifications.Pending().empty());
}

}  // namespace
