/*
 * Calls the mediation core's operations directly, without its start sequence: the tests put in a
 * hand-made configuration and an adapter that only counts shows. An operation passes several
 * checks, among them the gate, the presence of a configuration and the rating switch, and each
 * test leaves one of them closed to see what it alone holds back. Refusals are observed through
 * log lines and cancel messages, permitted shows through the adapter's counters. The gate starts
 * closed, so a test about anything behind it must call ForceSetNoDog first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/PhoneBridge.h"
#include "engine/platform/PlatformInfo.h"
#include "services/ads/AdSdk.h"
#include "services/ads/RateController.h"
#include "services/ads/WatchDog.h"
#include "services/core/PubSub.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::AdSdk;
using VantorSDK::PubSub;

namespace {

// The host is a member and therefore built before SetUp runs, so it is in place when the shared
// AdSdk is fetched. It is declared first and so destroyed last, after the adapter.
struct AdSdkTest : ::testing::Test {
  void SetUp() override {
    sdk = AdSdk::Instance();
    PubSub::AddListener(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT, [this] { ++cancels; });
    adapter = std::make_shared<services_test::CountingAdapter>();
    adapter->priorityBanner = adapter->priorityInterstitial = adapter->priorityVideo = 1;
  }
  // A configuration that would show every format, so only the gate holds them back.
  void ConfigureEverything() {
    sdk->adConfig = services_test::MakeConfig({{"app_opts", "rate_pop=2;ad_loading=3"}});
    sdk->adConfig->showBanner = sdk->adConfig->showInterstitial = sdk->adConfig->showRewardedVideo = true;
    // The paced show below passes 1 and is let through with this interval.
    sdk->adConfig->showInterval = 1;
    sdk->adConfig->showVideoTimes = 5;
    sdk->adConfig->providers = {"orv", "own"};
    // Puts the adapter in directly, skipping the start that would otherwise build the list from
    // the providers. The gate is left as it was.
    sdk->SetAdList(adapter);
  }

  TestHost host;
  AdSdk* sdk = nullptr;
  std::shared_ptr<services_test::CountingAdapter> adapter;
  int cancels = 0;
};

TEST_F(AdSdkTest, EveryShowOperationRefusesWhileTheGateIsClosed) {
  ConfigureEverything();
  struct Case {
    const char* name;
    std::function<void(AdSdk*)> run;
    int cancels;
  };
  // The last column is the number of cancel messages. Asking CanShowInterstitial alone already
  // sends one, and ShowSmartInterstitial sends two, yet either logs the gate's refusal only once.
  const Case cases[] = {
      {"ShowBanner", [](AdSdk* s) { s->ShowBanner(); }, 0},
      {"CanShowInterstitial", [](AdSdk* s) { EXPECT_FALSE(s->CanShowInterstitial(3)); }, 1},
      {"ShowSmartInterstitial", [](AdSdk* s) { s->ShowSmartInterstitial(3); }, 2},
      {"ShowInterstitial", [](AdSdk* s) { s->ShowInterstitial(); }, 1},
      {"canWatchVideo", [](AdSdk* s) { EXPECT_FALSE(s->canWatchVideo()); }, 0},
      {"ShowRewardedVideo",
       [](AdSdk* s) { s->ShowRewardedVideo([] { FAIL() << "no reward without a video"; }); }, 1},
      {"ShowSwitchMenuVideo", [](AdSdk* s) { s->ShowSwitchMenuVideo(); }, 0},
      {"OnResume", [](AdSdk* s) { s->OnResume(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both counters start afresh for each case, since the fixture and its host are shared by the
    // whole table.
    host.ClearLogs();
    cancels = 0;
    c.run(sdk);
    host.RunFrames(3);
    EXPECT_EQ(host.CountLog("[VantorSDK]:WatchDog is bad state: True"), 1);
    EXPECT_EQ(cancels, c.cancels);
  }
  EXPECT_EQ(adapter->bannerShows + adapter->interstitialShows + adapter->videoShows, 0);
  // The refused ShowRewardedVideo must not keep its callback, or a later video could pay out a
  // reward for this request.
  EXPECT_FALSE(sdk->rewardedVideoFinishCallback);
  EXPECT_FALSE(sdk->IsShowSelfAd());
  EXPECT_FALSE(sdk->IsShowRewardBoard());
  EXPECT_EQ(sdk->PopVideoTimes, 0);
}

TEST_F(AdSdkTest, WithoutAConfigurationFormatsAreRefusedAndSwitchesGiveTheirDefaults) {
  // Opens the gate, so the refusals that follow come from the missing configuration and not from
  // the gate.
  VantorSDK::WatchDog::Instance()->ForceSetNoDog();
  sdk->SetAdList(adapter);
  EXPECT_FALSE(sdk->CanShowInterstitial(3));
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdSdk IsAdConfInited false"), 1);
  sdk->ShowInterstitial();
  sdk->ShowRewardedVideo(nullptr);
  sdk->ShowBanner();
  EXPECT_FALSE(sdk->canWatchVideo());
  host.RunFrames(3);
  // Five calls but three cancels: as in the table for the closed gate, ShowBanner and
  // canWatchVideo refuse without sending one.
  EXPECT_EQ(cancels, 3);
  EXPECT_EQ(adapter->bannerShows + adapter->interstitialShows + adapter->videoShows, 0);

  EXPECT_EQ(sdk->GetRatePopTimes(), 0);
  EXPECT_FLOAT_EQ(sdk->GetAdLoadingDuration(), 1.0f);
  EXPECT_FALSE(sdk->IsForceRedirect());
  EXPECT_EQ(sdk->GetRedirectType(), 0);
  EXPECT_EQ(sdk->GetRedirectUrl(), "");
  EXPECT_FALSE(sdk->IsSkipAd());
  EXPECT_TRUE(sdk->IsFilterIp());
  EXPECT_EQ(sdk->GetCheckUrl(), "");
  EXPECT_EQ(sdk->GetFbShareUrl(), AdSdk::kDefaultShareUrl);
  // This list is what the caller gets when no notification parameter exists; a configured one
  // replaces it, as the next test shows.
  EXPECT_EQ(sdk->GetNotificationContent(), (std::vector<int>{24, 72, 120, 360, 480, 600}));
  EXPECT_TRUE(sdk->GetVideoSwitch());
  EXPECT_FALSE(sdk->GetAdAfterRated());
  EXPECT_FALSE(sdk->IsShowSelfAd());
  EXPECT_FALSE(sdk->IsShowRewardBoard());
  EXPECT_FALSE(sdk->IsAdConfInited());
  EXPECT_EQ(sdk->GetOnlineParam("app_opts"), "");
  EXPECT_TRUE(sdk->GetRemoteConfig("app_opts").empty());
}

TEST_F(AdSdkTest, RemoteSwitchesReadTheAppOptions) {
  // Odd values on purpose: rate_pop=x is not a number and reads as 0, force_redirect=2 counts as
  // forced just as 1 does, and skip_ad names the running version.
  sdk->adConfig = services_test::MakeConfig(
      {{"app_opts", "rate_pop=x;force_redirect=2;redirect_url=https%3A%2F%2Fa;ad_loading=4;skip_ad=" +
                        engine::PlatformInfo::Version()},
       {"fb_share", "url=a;url=b"},
       {"notification", "timespan=1;exe=1;timespan=5,x,7;exe=0;timespan=9"},
       {"ip_filter", "exe=0;check=http://c"}});
  EXPECT_EQ(sdk->GetRatePopTimes(), 0);
  EXPECT_TRUE(sdk->IsForceRedirect());
  EXPECT_EQ(sdk->redirectType, 2);
  // The getter hands the address out still encoded. Decoding belongs to the opening of the link,
  // so a caller must not expect a usable address here.
  EXPECT_EQ(sdk->GetRedirectUrl(), "https%3A%2F%2Fa");
  EXPECT_FLOAT_EQ(sdk->GetAdLoadingDuration(), 4.0f);
  EXPECT_TRUE(sdk->IsSkipAd());
  // A key given twice keeps its last value.
  EXPECT_EQ(sdk->GetFbShareUrl(), "b");
  // Only the timespan standing between exe=1 and exe=0 counts, so 1 and 9 are left out. Of "5,x,7"
  // the unreadable x is dropped and the rest kept.
  EXPECT_EQ(sdk->GetNotificationContent(), (std::vector<int>{5, 7}));
  EXPECT_FALSE(sdk->IsFilterIp());
  EXPECT_EQ(sdk->GetCheckUrl(), "http://c");
}

TEST_F(AdSdkTest, WithTheGateOpenAPacedInterstitialShowsAfterItsDelay) {
  ConfigureEverything();
  VantorSDK::WatchDog::Instance()->ForceSetNoDog();
  int opened = 0;
  PubSub::AddListener<VantorSDK::AdBase*, VantorSDK::AdBase::AdEvent>(
      AdSdk::MESSAGE_ADSDK_EVENT, [&](VantorSDK::AdBase*, VantorSDK::AdBase::AdEvent e) {
        opened += e == VantorSDK::AdBase::interstitial_opened;
      });
  sdk->ShowSmartInterstitial(1);
  // The call returns before anything is shown; the adapter is reached only in the frames that
  // follow. Checking this first proves the delay.
  EXPECT_EQ(adapter->interstitialShows, 0);
  host.RunFrames(2);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(adapter->interstitialShows, 1);
  EXPECT_EQ(cancels, 0);
}

TEST_F(AdSdkTest, TheRateGateHoldsBannersAndInterstitialsButNotVideos) {
  ConfigureEverything();
  VantorSDK::WatchDog::Instance()->ForceSetNoDog();
  sdk->adAfterRate = 1;
  sdk->ShowBanner();
  EXPECT_FALSE(sdk->CanShowInterstitial(1));
  // The banner and the interstitial are both refused by the missing rating, but only one line is
  // logged for the two calls.
  EXPECT_EQ(host.CountLog("AdSdk RateController false"), 1);
  EXPECT_TRUE(sdk->canWatchVideo());
  sdk->ShowRewardedVideo(nullptr);
  EXPECT_EQ(adapter->bannerShows, 0);
  EXPECT_EQ(adapter->videoShows, 1);
  // Rating the app lifts the hold at once: the same ShowBanner call now reaches the adapter, with
  // adAfterRate still at 1.
  VantorSDK::RateController::Instance()->SetIsRated(true);
  sdk->ShowBanner();
  EXPECT_EQ(adapter->bannerShows, 1);
}

TEST_F(AdSdkTest, SentToBackUsesTheBridgeOnlyOnAndroid) {
  int sent = 0;
  engine::PhoneBridge::SetMoveTaskToBackHook([&] { ++sent; });
  sdk->SentToBack();
  EXPECT_EQ(sent, 1);
  // The first call ran with the host's starting platform, where the hook is used. After the switch
  // to iphone the count must stay at 1.
  engine::PlatformInfo::SetKind(engine::PlatformKind::iphone);
  sdk->SentToBack();
  EXPECT_EQ(sent, 1);
  // The hook refers to a local counter, so it is removed before the test returns.
  engine::PhoneBridge::Reset();
  sdk->SetMute();
  EXPECT_TRUE(sdk->mute);
}

}  // namespace
