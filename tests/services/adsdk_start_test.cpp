// The mediation core's start against the real `mahjong-services` and the simulated networks: the gate,
// the configuration read every 0.1 s, one adapter per frame in provider order, the switches, the
// redirect, a skipped version, the bidding wait, a refusing gate, and the consent dialog that comes with
// the gate's answer and whose answer the adapters get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/PlatformInfo.h"
#include "services/ads/DataGDPRConfirm.h"
#include "tests/services/adsdk_run.h"

using adsdk_test::AdStartRun;
using testing_support::TestHost;
using VantorSDK::AdBase;
using VantorSDK::AdConfig;
using VantorSDK::AdSdk;
using VantorSDK::PubSub;

namespace {

// Gives the host's clock time in seconds, which moves with the frames the host runs and not with
// real time, so intervals can be compared to within one frame.
double Now(TestHost& host) {
  return host.runtime().clock().time();
}

TEST(AdSdkStart, WithoutAProviderListTheConfigurationIsReadEveryTenthOfASecond) {
  TestHost host;
  AdStartRun run(host, {{"ad_provider", ""}});
  ASSERT_TRUE(run.ok());
  std::vector<double> reads;
  // The event is published at each configuration read, even though the empty provider list leaves
  // the SDK unconfigured, so the recorded times show the polling rhythm.
  PubSub::AddListener<AdConfig*>(AdConfig::AD_CONFIG_INITED, [&](AdConfig*) { reads.push_back(Now(host)); });
  run.Start();
  ASSERT_TRUE(services_test::RunUntilReal(host, [&] { return run.sdk().isAdInited; }));
  const double started = Now(host);
  host.RunSeconds(1.0);
  // Ten waits of 0.1 s fit into the second, but a wait can only end on a frame and may overrun. If
  // each took 0.11 s, the ninth read would come at 0.99 s and the tenth would fall outside.
  ASSERT_GE(reads.size(), 9u);
  ASSERT_LE(reads.size(), 10u);
  EXPECT_GE(reads[0] - started, 0.1 - 1e-9);
  EXPECT_LE(reads[0] - started, 0.1 + host.frameSeconds() + 1e-9);
  // The gap is bounded on both sides: never shorter than the wait, at most one frame longer. The
  // 1e-9 only absorbs rounding in the summed clock.
  for (size_t i = 1; i < reads.size(); ++i) {
    EXPECT_GE(reads[i] - reads[i - 1], 0.1 - 1e-9) << "read " << i;
    EXPECT_LE(reads[i] - reads[i - 1], 0.1 + host.frameSeconds() + 1e-9) << "read " << i;
  }
  // Still not configured: every format is refused and no adapter is asked for.
  EXPECT_FALSE(run.sdk().IsAdConfInited());
  // A missing configuration gives one cancel, unlike a configured SDK with an empty adapter list,
  // which gives two in the skipped-version test.
  run.sdk().ShowInterstitial();
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdSdk IsAdConfInited false"), 1);
  EXPECT_EQ(run.cancels, 1);
  EXPECT_TRUE(run.inits.empty());
}

TEST(AdSdkStart, OneAdapterIsMadePerFrameInProviderOrderAndTheSwitchesAreRead) {
  TestHost host;
  // Three options with three outcomes below: switch_menu=0 turns the video switch off,
  // ad_after_rate=oops cannot be read as a number and leaves its switch alone, and contact_email
  // comes through as text.
  AdStartRun run(host, {{"app_opts", "switch_menu=0;ad_after_rate=oops;contact_email=help@example.com"}});
  ASSERT_TRUE(run.ok());
  run.Start();
  ASSERT_TRUE(run.WaitForAdapters(3));
  // The wait ends once the three network adapters exist. "own" is asked for one frame later, so
  // without these extra frames the count of four would be checked too early.
  host.RunFrames(2);
  // The sample's providers: admob, fb, orv and own; "own" has no network adapter.
  ASSERT_EQ(run.inits.size(), 4u);
  const std::vector<std::string> keys = {"admob", "fb", "orv", "own"};
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(run.inits[i].key, keys[i]);
    EXPECT_TRUE(run.inits[i].gdprConsent) << "no consent rules for this device: the record's agreement";
    // Exactly one frame apart: two adapters in one frame would fail this, and so would an idle
    // frame between them.
    if (i > 0) {
      EXPECT_EQ(run.inits[i].frame, run.inits[i - 1].frame + 1) << keys[i];
    }
    EXPECT_EQ(host.CountLog("AdSdk InitAds ad = " + keys[i]), 1);
  }
  EXPECT_EQ(run.AdapterKeys(), (std::vector<std::string>{"admob", "fb", "orv"}));
  EXPECT_TRUE(run.sdk().showSelfAd);
  EXPECT_FALSE(run.sdk().GetVideoSwitch());
  EXPECT_FALSE(run.sdk().GetAdAfterRated()) << "an unreadable value keeps the switch as it was";
  EXPECT_EQ(run.sdk().GetContactEmail(), "help@example.com");

  // A second start only moves the adapters under the new root.
  engine::Node* other = host.scene().CreateRoot("OtherCanvas");
  run.sdk().InitAds(other);
  host.RunFrames(3);
  // The second call is recognised and logged, and no provider is asked for again, so the count
  // stays at four while the same three adapters change their parent.
  EXPECT_EQ(host.CountLog("AdSdk Already init ads!"), 1);
  EXPECT_EQ(run.inits.size(), 4u);
  ASSERT_EQ(run.sdk().adList.size(), 3u);
  for (const auto& ad : run.sdk().adList) EXPECT_EQ(ad->goParent.get(), other) << ad->ToString();
  EXPECT_EQ(run.sdk().canvasGo.get(), other);
}

TEST(AdSdkStart, AForcedRedirectOpensTheDecodedAddressThroughTheLinkOpener) {
  struct Case {
    const char* url;
    std::vector<std::string> opened;
  };
  // The option carries the address percent-encoded. In the first case %3A%2F%2F becomes "://", %3F
  // becomes "?" and %3D becomes "=". The second decodes to a file address, which must never reach
  // the launcher, hence the empty list.
  const Case cases[] = {
      {"https%3A%2F%2Fwww.mirelo-games.com%2Fmahjong%3Fa%3D1", {"https://www.mirelo-games.com/mahjong?a=1"}},
      {"file%3A%2F%2F%2Fetc%2Fpasswd", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    TestHost host;
    std::vector<std::string> opened;
    engine::LinkOpener::SetOpenDisabled(false);
    // The replaced launcher records the last argument, which is the address, and reports success,
    // so no real browser is started.
    engine::LinkOpener::SetLauncher([&](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    {
      AdStartRun run(host, {{"app_opts", std::string("force_redirect=1;redirect_url=") + c.url}});
      ASSERT_TRUE(run.ok());
      run.Start();
      // The redirect does not stop the start, so adapters come in both cases. The first case shows
      // that the link is opened by this point, which makes the empty list of the second a refusal
      // and not a look taken too early.
      ASSERT_TRUE(run.WaitForAdapters(3));
    }
    // The launcher holds a reference to the local list, so it has to be taken out before that list
    // goes out of scope at the end of the pass.
    engine::LinkOpener::Reset();
    EXPECT_EQ(opened, c.opened);
  }
}

TEST(AdSdkStart, ASkippedVersionGetsNoAdapterAndEveryFormatIsRefused) {
  TestHost host;
  // skip_ad is given the running version itself, so the match holds whatever version the build
  // reports.
  AdStartRun run(host, {{"app_opts", "skip_ad=" + engine::PlatformInfo::Version() + ";contact_email=a@b.c"}});
  ASSERT_TRUE(run.ok());
  run.Start();
  ASSERT_TRUE(services_test::RunUntilReal(host, [&] { return run.sdk().IsAdConfInited(); }));
  host.RunSeconds(1.0);
  EXPECT_TRUE(run.inits.empty());
  EXPECT_TRUE(run.sdk().adList.empty());
  EXPECT_EQ(run.sdk().GetContactEmail(), "a@b.c") << "the switches are read all the same";
  run.sdk().ShowInterstitial();
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdSdk adList.Count is zero"), 1);
  EXPECT_EQ(run.cancels, 2) << "an empty adapter list cancels twice";
  // Zeroed so that the rewarded video's two cancels are counted apart from the interstitial's two.
  run.cancels = 0;
  run.sdk().ShowRewardedVideo(nullptr);
  EXPECT_EQ(run.cancels, 2);
  EXPECT_FALSE(run.sdk().canWatchVideo());
  // A show may be put off by some frames, so a few are run before concluding that nothing
  // appeared.
  host.RunFrames(3);
  EXPECT_FALSE(run.sim().IsFullScreenShowing());
}

TEST(AdSdkStart, TheBiddingVariantWaitsForTheReportAndMakesOnlyTheBiddingAdapter) {
  struct Case {
    const char* name;
    double reportAfter;  // seconds after the configuration is ready; negative: never
    double firstInit;    // seconds from then to the first adapter asked for
  };
  const Case cases[] = {
      {"no report", -1, 5.1},          // 51 waits of 0.1 s: the float sum first reaches 5 after the 51st
      {"report after 1 s", 1.0, 1.1},  // seen when the wait it falls in ends
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With frames as long as the wait, each wait ends on the next frame and the expected times are
    // exact multiples of 0.1 s. Shorter frames would add a varying overrun.
    TestHost host(0.1);  // one frame per wait
    AdStartRun run(host, {{"bidding_opts", "admob=1"}, {"ad_provider_abid", "admob=1;admobbid=1;fb=1"}});
    ASSERT_TRUE(run.ok());
    run.Start();
    ASSERT_TRUE(services_test::RunUntilReal(host, [&] { return run.sdk().IsAdConfInited(); }));
    ASSERT_TRUE(AdConfig::hasAdmobBidding);
    const double ready = Now(host);
    double firstInit = -1;
    // The 7 s limit lies beyond the longest expected wait of 5.1 s. If no adapter is ever asked
    // for, the loop still ends and firstInit stays -1, which fails the comparison below.
    while (Now(host) - ready < 7.0 && firstInit < 0) {
      // The report is given before the frame runs. At 1.0 s it is set, the frame then moves the
      // clock to 1.1 s, the wait ends there and the first adapter is asked for.
      if (c.reportAfter >= 0 && Now(host) - ready >= c.reportAfter - 1e-9) AdConfig::OnAdmobBiddingReady();
      host.RunFrames(1);
      if (!run.inits.empty()) firstInit = Now(host) - ready;
    }
    EXPECT_NEAR(firstInit, c.firstInit, 1e-6);
    ASSERT_TRUE(run.WaitForAdapters(2));
    host.RunFrames(3);
    // The list comes from ad_provider_abid, so orv and own do not appear. Its three entries are
    // all asked for, but plain admob gives no adapter while bidding is on, which leaves two.
    EXPECT_EQ(run.inits.size(), 3u);
    EXPECT_EQ(run.AdapterKeys(), (std::vector<std::string>{"admobbid", "fb"}));
  }
}

TEST(AdSdkStart, ARefusingGateKeepsEveryFormatAndTheAutomaticVideosOff) {
  TestHost host;
  AdStartRun run(host, {}, "hit");
  ASSERT_TRUE(run.ok());
  int resumeMessages = 0;
  PubSub::AddListener<int>(AdSdk::MESSAGE_ADSDK_OPEN_ADS_LOADED, [&](int) { ++resumeMessages; });
  run.Start();
  ASSERT_TRUE(run.WaitForGate());
  // Two more seconds after the gate's answer, so that a start that was merely late would show up
  // in the checks below.
  host.RunSeconds(2.0);
  AdSdk& sdk = run.sdk();
  EXPECT_FALSE(sdk.isAdInited);
  EXPECT_FALSE(sdk.adConfig);
  EXPECT_TRUE(run.inits.empty());
  // A blocked device still gets the consent question once the gate has answered.
  engine::Node* dialog = host.Find("Canvas/UIGDPRConfirmDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->activeSelf());

  host.ClearLogs();
  sdk.ShowBanner();
  sdk.ShowSmartInterstitial(3);
  sdk.ShowInterstitial();
  EXPECT_FALSE(sdk.canWatchVideo());
  sdk.ShowRewardedVideo(nullptr);
  sdk.ShowSwitchMenuVideo();
  sdk.OnPause();
  // Moves the local clock eleven minutes between pause and resume without waiting, so the return
  // counts as one after a long absence.
  engine::LocalClock::Shared().Advance(11 * 60);
  sdk.OnResume();
  host.RunFrames(3);
  // Seven of the eight calls ask the gate and log once each; OnPause does not ask it. The cancels
  // are two from ShowSmartInterstitial and one each from ShowInterstitial and ShowRewardedVideo.
  EXPECT_EQ(host.CountLog("[VantorSDK]:WatchDog is bad state: True"), 7);
  EXPECT_EQ(run.cancels, 2 + 1 + 1);
  EXPECT_EQ(resumeMessages, 0);
  EXPECT_FALSE(run.sim().IsFullScreenShowing());
  EXPECT_EQ(sdk.PopVideoTimes, 0);
}

TEST(AdSdkStart, TheConsentDialogComesWithTheGateAnswerAndTheAdaptersGetTheAnswer) {
  struct Case {
    const char* button;
    bool agree;
  };
  for (const Case& c : {Case{"BtnDisagree", false}, Case{"BtnAgree", true}}) {
    SCOPED_TRACE(c.button);
    TestHost host;
    AdStartRun run(host, {}, "teu");
    ASSERT_TRUE(run.ok());
    run.Start();
    ASSERT_TRUE(run.WaitForGate());
    host.RunFrames(1);
    engine::Node* dialog = host.Find("Canvas/UIGDPRConfirmDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->activeSelf());
    // The configuration arrives meanwhile, but no adapter starts before the player has answered.
    ASSERT_TRUE(services_test::RunUntilReal(host, [&] { return run.sdk().IsAdConfInited(); }));
    // The configuration is ready here, so an unanswered dialog is the only thing left holding the
    // adapters back for these three seconds.
    host.RunSeconds(3.0);
    EXPECT_TRUE(run.inits.empty());
    EXPECT_TRUE(run.sdk().adList.empty());

    ASSERT_TRUE(host.Click(std::string("Canvas/UIGDPRConfirmDialog/Panel/") + c.button)) << host.lastError;
    ASSERT_TRUE(run.WaitForAdapters(3));
    ASSERT_TRUE(run.WaitLoaded("admob", "interstitial"));
    for (const auto& seen : run.inits) EXPECT_EQ(seen.gdprConsent, c.agree) << seen.key;
    int admobLoads = 0;
    for (const auto& load : run.sim().loads()) {
      if (load.network != "admob") continue;
      ++admobLoads;
      // A refusal has to reach the ad request itself: admob loads carry npa=1 after BtnDisagree.
      // After BtnAgree the key is absent or empty, and both read as an empty string here.
      EXPECT_EQ(load.extras.count("npa") ? load.extras.at("npa") : "", c.agree ? "" : "1") << load.format;
    }
    // Guards the loop above, which would pass without checking anything if no admob load had been
    // recorded.
    EXPECT_GT(admobLoads, 0);
    EXPECT_EQ(host.Find("Canvas/UIGDPRConfirmDialog"), nullptr) << "the dialog is gone";
    EXPECT_FALSE(VantorSDK::DataGDPRConfirm::Instance()->GetGDPRFirstShow());
  }
}

TEST(AdSdkStart, TheNextRunAsksNoMoreAndStartsTheAdaptersWithTheStoredAnswer) {
  TestHost host;
  {
    AdStartRun run(host, {}, "teu");
    ASSERT_TRUE(run.ok());
    run.Start();
    ASSERT_TRUE(run.WaitForGate());
    ASSERT_TRUE(host.Click("Canvas/UIGDPRConfirmDialog/Panel/BtnDisagree")) << host.lastError;
    ASSERT_TRUE(run.WaitForAdapters(3));
  }
  // The restart keeps the stored data, so the second run finds the refusal given above: no dialog
  // appears although the gate answers "teu" again, and the adapters start without consent.
  host.Restart();
  AdStartRun run(host, {}, "teu");
  ASSERT_TRUE(run.ok());
  run.Start();
  ASSERT_TRUE(run.WaitForAdapters(3));
  host.RunFrames(2);  // "own" comes a frame after the last network
  EXPECT_EQ(host.Find("Canvas/UIGDPRConfirmDialog"), nullptr);
  ASSERT_EQ(run.inits.size(), 4u);
  for (const auto& seen : run.inits) EXPECT_FALSE(seen.gdprConsent) << seen.key;
}

}  // namespace
