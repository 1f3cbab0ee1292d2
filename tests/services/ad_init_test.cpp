// The ads' bootstrap: which adapter each provider key makes (with and without the bidding variant),
// one analytics line per mapped ad event, the test devices, the banner wish after banner_loaded, and
// the pause and resume reaching the retention notification.
#include <gtest/gtest.h>

#include "app/gameservices/AdInit.h"
#include "engine/notify/LocalNotifications.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdInitObject.h"
#include "services/ads/AdSdk.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"

namespace {

using VantorSDK::AdBase;
using VantorSDK::AdSdk;

// An AdInit runs here against three fake networks, so no ad service is reached. Events are pushed
// in by hand through OnAdInit, OnAdSdkEventFire or the runtime's pause switch, and the outcome is
// read from the AdSdk instance, the log or the pending notifications. The fakes are built from one
// trail, which therefore has to be declared before them. AdConfig and AdInit keep static flags
// that TearDown clears, or they would leak into the next test.
class AdInitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    VantorSDK::AdConfig::ResetClassState();
    AdInit::forTest = AdInit::testAdmobBiding = false;
  }
  AdInit* Make() {
    init_ = AdInit::Make({admob, facebook, orvex});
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
  struct Case {
    bool bidding;
    std::vector<std::string> made;
  };
  // "own", "bogus" and the empty key make no adapter in either round.
  const std::vector<std::string> keys{"admob", "admob2", "admobbid", "fb", "fb2", "orv", "own", "bogus", ""};
  for (const Case& c :
       {Case{false, {"admob", "admob2", "fb", "fb2", "orv"}}, Case{true, {"admobbid", "fb", "fb2", "orv"}}}) {
    AdSdk* sdk = AdSdk::Instance();
    ASSERT_NE(sdk, nullptr);
    // Both rounds use the same AdSdk, so the adapters of the first must go before the second is
    // counted.
    sdk->adList.clear();
    VantorSDK::AdConfig::hasAdmobBidding = c.bidding;
    // The second round reuses the AdInit of the first, so the bidding flag has to count at the
    // moment of OnAdInit, not when Make ran.
    AdInit* init = init_ ? init_ : Make();
    for (const auto& key : keys) {
      VantorSDK::AdInitObject obj;
      obj.adName = key;
      init->OnAdInit(obj);
    }
    std::vector<std::string> made;
    for (const auto& ad : sdk->adList) made.push_back(ad->ToString());
    EXPECT_EQ(made, c.made) << "bidding " << c.bidding;
  }
}

TEST_F(AdInitTest, EveryMappedAdEventGivesOneAnalyticsLineAndTheOthersNone) {
  AdInit* init = Make();
  auto ad = VantorSDK::MakeNetworkAdapter("fb", {admob, facebook, orvex}, false);
  // The loop relies on the AdEvent values running without gaps from banner_loaded to ad_closed; an
  // event added outside that span would not be visited.
  for (int e = AdBase::banner_loaded; e <= AdBase::ad_closed; ++e) {
    const auto event = static_cast<AdBase::AdEvent>(e);
    host.ClearLogs();
    init->OnAdSdkEventFire(ad.get(), event);
    const char* name = AdInit::AnalyticsName(event);
    // These four have no analytics name: AnalyticsName returns null for them, which is why the
    // check of the full line below is guarded.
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
  // The two switches add up, so both on register the same hash twice. An empty hash registers
  // nothing whatever the switches say, yet the two static flags still follow them.
  for (const Case& c : {Case{0, 0, "abc", 0}, Case{1, 0, "abc", 1}, Case{0, 1, "abc", 1},
                        Case{1, 1, "abc", 2}, Case{1, 1, "", 0}}) {
    engine::Prefs& prefs = engine::PlayerPrefs::Get();
    // Make reads the stored values while it runs, so they have to be written before it.
    prefs.SetInt(AdInit::kTestAdKey, c.testAd);
    prefs.SetInt(AdInit::kTestAdmobBiddingKey, c.bidding);
    prefs.SetString(AdInit::kTestDeviceHashKey, c.hash);
    facebook.testDevices.clear();
    // A new fake for each row keeps the count to that row's registrations.
    adapter_test::FakeFacebook fresh{trail};
    AdInit::Make({admob, fresh, orvex});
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
  auto ad = VantorSDK::MakeNetworkAdapter("admob", {admob, facebook, orvex}, false);
  // The event alone turns the flag on; ShowBanner is not called.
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
