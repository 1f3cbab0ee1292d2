// The mediation core's formats once the ads run (real `mahjong-services`, real adapters over the simulated
// networks): pacing, the weighted draw, nothing loaded, the delayed show, the video cap, the rate gate,
// the resume ad and the screen-change video at their interval, and equal banner priorities.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Random.h"
#include "services/ads/RateController.h"
#include "services/core/GameSaveData.h"
#include "tests/services/adsdk_run.h"

using adsdk_test::AdStartRun;
using testing_support::TestHost;
using VantorSDK::AdBase;
using VantorSDK::AdSdk;
using VantorSDK::PubSub;

namespace {

// The sample's switches without the rate gate (the sample holds ads back until the player rated).
const std::pair<const std::string, std::string> kNoRateGate = {"app_opts", "switch_menu=1;ad_after_rate=0"};

// Starts the ads and waits until every adapter of the sample (admob, fb, orv) is made.
void StartAll(AdStartRun& run) {
  // The server and its settings must be up before the start sequence asks for them. A failed
  // ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(run.ok());
  run.Start();
  ASSERT_TRUE(run.WaitForAdapters(3));
}

// The adapter the core announced an opened interstitial for, among the events from `from` on.
AdBase* OpenedSince(const AdStartRun& run, size_t from) {
  // The caller notes the number of events before it asks for an ad, which keeps earlier shows out
  // of the search. While nothing has opened the result is null, so this also serves as a condition
  // to wait on.
  for (size_t i = from; i < run.events.size(); ++i) {
    if (run.events[i].second == AdBase::interstitial_opened) return run.events[i].first;
  }
  return nullptr;
}

// A close from whichever adapter counts; the tests show one ad at a time, so it belongs to the
// show that began at that index.
bool ClosedSince(const AdStartRun& run, size_t from) {
  for (size_t i = from; i < run.events.size(); ++i) {
    if (run.events[i].second == AdBase::ad_closed) return true;
  }
  return false;
}

TEST(AdSdkFormats, OnlyExactMultiplesOfTheIntervalPassThePacingTest) {
  TestHost host;
  AdStartRun run(host, {kNoRateGate});  // the sample's interval is 3
  StartAll(run);
  ASSERT_EQ(run.sdk().adConfig->showInterval, 3);
  const std::map<int, bool> expected = {{1, false}, {2, false}, {3, true},  {4, false}, {5, false},
                                        {6, true},  {7, false}, {8, false}, {9, true}};
  for (const auto& [times, pass] : expected) {
    EXPECT_EQ(run.sdk().CanShowInterstitial(times), pass) << "request " << times;
  }
  EXPECT_EQ(run.cancels, 0) << "a pacing refusal sends no cancel of its own";
  // With an interval of 0 or below every request is refused, even request 0, which would count as
  // a multiple of anything. An interval of 0 must be caught before a remainder is taken, since
  // dividing by zero is undefined.
  for (int interval : {0, -3}) {
    run.sdk().adConfig->showInterval = interval;
    for (int times : {0, 1, 3, 6}) {
      EXPECT_FALSE(run.sdk().CanShowInterstitial(times)) << "interval " << interval << " request " << times;
    }
  }
}

// With orv at 0 the weights are 1 for admob and 3 for fb, so admob should get a quarter of the
// draws: about 250 of 1000, with a standard deviation near 14. The accepted band of 200 to 300 is
// therefore wide enough for chance, yet rules out an even split.
TEST(AdSdkFormats, TheInterstitialDrawFollowsThePrioritiesAndNeverPicksAZeroPriority) {
  TestHost host;
  AdStartRun run(host, {kNoRateGate,
                        {"ad_provider", "admob=1;orv=1;fb=1"},
                        {"full_opts", "admob_f=1;orv_f=2;fb_f=3"},
                        {"full_opts_extra", "times=1;video_cap=20;video_menu=10;delay=0;rewardedvideo=1"}});
  StartAll(run);
  run.sim().SetSelfClosing(true);
  // The wait comes before the priority is changed, so that orv is a loaded candidate and its
  // weight alone keeps it out of the draw.
  ASSERT_TRUE(run.WaitLoaded("orv", "interstitial"));
  // Loaded, but weighted 0 from now on: the walk over the running totals (1, 1, 4) must never land on it.
  run.Find("orv")->priorityInterstitial = 0;
  std::map<std::string, int> shows;
  const int draws = 1000;
  for (int i = 0; i < draws; ++i) {
    // Both candidates must be loaded again before each draw. If the one just shown were still
    // loading, the other would win by default and the shares would drift from 1 to 3.
    ASSERT_TRUE(run.WaitLoaded("admob", "interstitial"));
    ASSERT_TRUE(run.WaitLoaded("fb", "interstitial"));
    const size_t from = run.events.size();
    run.sdk().ShowInterstitial();
    ASSERT_TRUE(host.RunUntil([&] { return ClosedSince(run, from); }, 600)) << "draw " << i;
    AdBase* opened = OpenedSince(run, from);
    ASSERT_NE(opened, nullptr);
    ++shows[opened->ToString()];
  }
  EXPECT_EQ(shows["orv"], 0);
  EXPECT_GE(shows["admob"], draws * 20 / 100);
  EXPECT_LE(shows["admob"], draws * 30 / 100);
  // Each draw must have opened one of the two weighted adapters; with no cancels, none of the
  // requests came to nothing.
  EXPECT_EQ(shows["admob"] + shows["fb"], draws);
  EXPECT_EQ(run.cancels, 0);
}

TEST(AdSdkFormats, WithNoInterstitialLoadedTheRequestIsCancelledAndNothingShows) {
  TestHost host;
  auto networks = adsdk_test::QuickNetworks();
  for (auto& [name, net] : networks.networks) net.interstitial.fillRate = 0;
  AdStartRun run(host, {kNoRateGate}, "miss", networks);
  StartAll(run);
  host.RunSeconds(1.0);  // every load has failed by now
  for (const auto& ad : run.sdk().adList) ASSERT_FALSE(ad->IsInterstitalLoaded()) << ad->ToString();
  run.sdk().ShowInterstitial();
  host.RunFrames(3);
  EXPECT_EQ(run.cancels, 1);
  EXPECT_EQ(run.CountEvents(AdBase::interstitial_opened), 0);
  EXPECT_FALSE(run.sim().IsFullScreenShowing());
}

TEST(AdSdkFormats, ADelayedInterstitialOpensWithinTheDelayRightBeforeItsShow) {
  TestHost host;
  AdStartRun run(host, {kNoRateGate, {"full_opts_extra", "times=1;video_cap=20;video_menu=10;delay=4"}});
  StartAll(run);
  run.sim().SetSelfClosing(true);
  // At the core's announcement the ad is not on screen yet; right after it, it is.
  bool armed = false;
  std::vector<bool> showingAtAnnouncement, showingAfter;
  // The flag is raised just before each request and dropped at the first opening, so each of the
  // twelve requests adds one entry and the lists can be compared element by element.
  PubSub::AddListener<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT, [&](AdBase*, AdBase::AdEvent e) {
    if (e != AdBase::interstitial_opened || !armed) return;
    armed = false;
    showingAtAnnouncement.push_back(run.sim().IsFullScreenShowing());
  });
  // Twelve waits are collected so that their spread can be judged: a fixed delay would give a
  // spread of about 0, while random waits of up to 4 seconds almost surely differ by more than 1.
  std::vector<double> waits;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(run.WaitLoaded("admob", "interstitial"));
    ASSERT_TRUE(run.WaitLoaded("fb", "interstitial"));
    ASSERT_TRUE(run.WaitLoaded("orv", "interstitial"));
    const size_t from = run.events.size();
    const double asked = host.runtime().clock().time();
    armed = true;
    run.sdk().ShowInterstitial();
    ASSERT_TRUE(host.RunUntil([&] { return OpenedSince(run, from) != nullptr; }, 60 * 6));
    waits.push_back(host.runtime().clock().time() - asked);
    // The wait above ends once the announcement has been seen, and by then the show that follows
    // it must have put the ad on screen.
    showingAfter.push_back(run.sim().IsFullScreenShowing());
    ASSERT_TRUE(host.RunUntil([&] { return ClosedSince(run, from); }, 600));
  }
  EXPECT_EQ(showingAtAnnouncement, std::vector<bool>(12, false));
  EXPECT_EQ(showingAfter, std::vector<bool>(12, true));
  for (double wait : waits) {
    EXPECT_GT(wait, 0.0);
    // The time is read between frames, so a wait that runs out inside a frame is seen up to one
    // frame late; the tiny extra term covers rounding.
    EXPECT_LE(wait, 4.0 + host.frameSeconds() + 1e-9);
  }
  // A random wait, not a fixed one.
  EXPECT_GT(*std::max_element(waits.begin(), waits.end()) - *std::min_element(waits.begin(), waits.end()),
            1.0);
}

// One full-screen ad at a time: an interstitial or a rewarded video asked for while another full-screen
// ad is up (or waits for its delayed show) is cancelled at once, not counted and never shown later; once
// the ad closed, the next one shows on the simulated network.
TEST(AdSdkFormats, AFullScreenShowWhileAnotherIsUpIsCancelledAndNotCounted) {
  struct Case {
    const char* name;
    int delay;             // of the first interstitial's show
    bool secondIsVideo;    // else a second interstitial
    bool askWhileItShows;  // else while the first waits for its delayed show
  };
  const std::vector<Case> cases = {
      {"an interstitial over an interstitial", 0, false, true},
      {"a video over an interstitial", 0, true, true},
      {"an interstitial during the delay of another", 4, false, false},
      {"a video during the delay of an interstitial", 4, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    AdStartRun run(host, {kNoRateGate,
                          {"full_opts_extra", "times=1;video_cap=20;video_menu=10;delay=" +
                                                  std::to_string(c.delay) + ";rewardedvideo=1"}});
    StartAll(run);
    for (const char* key : {"admob", "fb", "orv"}) {
      ASSERT_TRUE(run.WaitLoaded(key, "interstitial")) << key;
      ASSERT_TRUE(run.WaitLoaded(key, "video")) << key;
    }
    run.sdk().ShowInterstitial();
    if (c.askWhileItShows) {
      ASSERT_TRUE(host.RunUntil([&] { return run.sim().IsFullScreenShowing(); }));
    }
    const int cancelsBefore = run.cancels;
    if (c.secondIsVideo) {
      int paid = 0;
      run.sdk().ShowRewardedVideo([&] { ++paid; });
      EXPECT_EQ(run.sdk().PopVideoTimes, 0);
    } else {
      run.sdk().ShowInterstitial();
    }
    EXPECT_EQ(run.cancels, cancelsBefore + 1);
    ASSERT_TRUE(host.RunUntil([&] { return run.sim().IsFullScreenShowing(); }, 60 * 6));
    host.RunSeconds(0.5);
    EXPECT_EQ(run.CountEvents(AdBase::interstitial_opened), 1);
    EXPECT_EQ(run.CountEvents(AdBase::rewardvideo_opened), 0);
    EXPECT_EQ(run.CountEvents(AdBase::ad_will_open), 1);
    ASSERT_TRUE(run.sim().CloseFullScreen());
    ASSERT_TRUE(host.RunUntil([&] { return run.CountEvents(AdBase::ad_closed) == 1; }));
    host.RunSeconds(5.0);
    EXPECT_FALSE(run.sim().IsFullScreenShowing()) << "the refused show came later";
    // Closed: the next full-screen ad shows.
    ASSERT_TRUE(host.RunUntil([&] { return run.sdk().IsVideoReady(); }));
    run.sdk().ShowRewardedVideo(nullptr);
    EXPECT_EQ(run.sdk().PopVideoTimes, 1);
    EXPECT_TRUE(host.RunUntil([&] { return run.sim().IsFullScreenShowing(); }));
    EXPECT_EQ(run.cancels, cancelsBefore + 1);
  }
}

// The cap is compared with the videos already shown: at counts 0, 1 and 2 a video is allowed, and
// at 3, above the cap of 2, it is refused.
TEST(AdSdkFormats, AVideoCapOfTwoAllowsThreeVideosAndRefusesTheFourth) {
  TestHost host;
  AdStartRun run(host, {kNoRateGate, {"full_opts_extra", "times=3;video_cap=2;video_menu=10;delay=0"}});
  StartAll(run);
  run.sim().SetSelfClosing(true);
  int rewards = 0, completeMessages = 0;
  PubSub::AddListener(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE, [&] { ++completeMessages; });
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(host.RunUntil([&] { return run.sdk().IsVideoReady(); }));
    ASSERT_TRUE(run.sdk().canWatchVideo()) << "video " << i;
    const size_t from = run.events.size();
    // The first video has a finish callback; the others announce their finish on the bus.
    if (i == 0) {
      run.sdk().ShowRewardedVideo([&] { ++rewards; });
    } else {
      run.sdk().ShowRewardedVideo(nullptr);
    }
    // No frame has run since the request, so the video has to be on screen by the time the call
    // returns.
    EXPECT_TRUE(run.sim().IsFullScreenShowing());
    ASSERT_TRUE(host.RunUntil([&] { return ClosedSince(run, from); }, 600));
    host.RunFrames(2);
  }
  // A finish goes to the callback or to the bus, not to both: the first video gives one reward,
  // the other two give one message each.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(completeMessages, 2);
  EXPECT_EQ(run.sdk().PopVideoTimes, 3);
  // A video is loaded again, so the refusal below can only come from the cap.
  ASSERT_TRUE(host.RunUntil([&] { return run.sdk().IsVideoReady(); }));
  EXPECT_FALSE(run.sdk().canWatchVideo());
  // Asking for the video without checking first is refused too: it sends one cancel, shows nothing
  // and leaves the count at 3.
  run.sdk().ShowRewardedVideo(nullptr);
  EXPECT_EQ(run.cancels, 1);
  EXPECT_FALSE(run.sim().IsFullScreenShowing());
  EXPECT_EQ(run.sdk().PopVideoTimes, 3);
}

TEST(AdSdkFormats, BeforeTheRatingBannersAndInterstitialsWaitButVideosDoNot) {
  TestHost host;
  AdStartRun run(host, {});  // the sample: ad_after_rate=1
  StartAll(run);
  ASSERT_TRUE(run.sdk().GetAdAfterRated());
  ASSERT_TRUE(run.WaitLoaded("admob", "banner"));
  ASSERT_TRUE(run.WaitLoaded("admob", "interstitial"));
  run.sdk().ShowBanner();
  EXPECT_EQ(run.sdk().currentBanner, nullptr);
  // Request 3 is a multiple of the sample's interval of 3 and would pass the pacing test, so the
  // refusal comes from the rate gate.
  EXPECT_FALSE(run.sdk().CanShowInterstitial(3));
  EXPECT_EQ(host.CountLog("AdSdk RateController false"), 1);
  run.sdk().ShowInterstitial();
  host.RunFrames(2);
  // This total covers the banner request, the direct question and the interstitial request
  // together.
  EXPECT_EQ(run.cancels, 2);
  EXPECT_EQ(run.CountEvents(AdBase::interstitial_opened), 0);
  ASSERT_TRUE(host.RunUntil([&] { return run.sdk().IsVideoReady(); }));
  EXPECT_TRUE(run.sdk().canWatchVideo());
  run.sdk().ShowRewardedVideo(nullptr);
  EXPECT_TRUE(run.sim().IsFullScreenShowing());
  EXPECT_EQ(run.sdk().PopVideoTimes, 1);
  // Ads do not close by themselves in this test, so the video is taken off the screen before the
  // banner is tried again.
  run.sim().CloseFullScreen();
  host.RunFrames(2);

  // Nothing but the rating changes here; the same banner request that was refused above now
  // succeeds.
  VantorSDK::RateController::Instance()->SetIsRated(true);
  run.sdk().ShowBanner();
  ASSERT_NE(run.sdk().currentBanner, nullptr);
  EXPECT_EQ(run.sdk().currentBanner->ToString(), "admob") << "the highest banner priority of the sample";
}

TEST(AdSdkFormats, TheResumeAdComesAfterTenMinutesAndTheScreenChangeVideoOnlyAfterMore) {
  TestHost host;
  AdStartRun run(host, {kNoRateGate});  // the sample: video_menu=10, rewardedvideo=1
  StartAll(run);
  ASSERT_TRUE(host.RunUntil([&] { return run.sdk().IsVideoReady(); }));
  std::vector<int> resumeMessages;
  PubSub::AddListener<int>(AdSdk::MESSAGE_ADSDK_OPEN_ADS_LOADED, [&](int v) { resumeMessages.push_back(v); });
  auto& clock = engine::LocalClock::Shared();
  auto at = [&](const engine::LocalDateTime& base, int seconds) {
    clock.SetStart(engine::FromSecondsSinceEpoch(engine::SecondsSinceEpoch(base) + seconds),
                   engine::LocalClock::Mode::Simulated);
  };

  // Resume: 9:59 in the background is not enough, exactly 10:00 is.
  const engine::LocalDateTime paused = clock.Now();
  for (int seconds : {599, 600}) {
    at(paused, 0);
    run.sdk().OnPause();
    at(paused, seconds);
    run.sdk().OnResume();
  }
  EXPECT_EQ(resumeMessages, (std::vector<int>{1}));
  // A resume with a video ready counts as the last automatic video.
  EXPECT_EQ(engine::FormatLocalDateTime(run.sdk().lastDT), engine::FormatLocalDateTime(clock.Now()));

  // Screen change: exactly 10:00 after the last automatic video shows nothing, 10:01 shows one.
  const engine::LocalDateTime last = run.sdk().lastDT;
  at(last, 600);
  run.sdk().ShowSwitchMenuVideo();
  EXPECT_FALSE(run.sim().IsFullScreenShowing());
  EXPECT_EQ(run.sdk().PopVideoTimes, 0);
  at(last, 601);
  run.sdk().ShowSwitchMenuVideo();
  EXPECT_TRUE(run.sim().IsFullScreenShowing());
  EXPECT_EQ(run.sdk().PopVideoTimes, 1);
  const std::string written = engine::FormatLocalDateTime(clock.Now());
  EXPECT_EQ(VantorSDK::GameSaveData::Instance()->GetData(AdSdk::kLastDTKey), "\"" + written + "\"");
}

TEST(AdSdkFormats, OfTwoBannersWithEqualPriorityTheEarlierAdapterIsShown) {
  // Both orders are run so that a preference for one provider cannot pass for the tie rule:
  // whichever adapter is first in the list must win, and a later one of equal priority must not
  // replace it.
  for (const char* providers : {"admob=1;fb=1", "fb=1;admob=1"}) {
    SCOPED_TRACE(providers);
    // The host and the run are made anew for each order; the run is declared second and so is
    // destroyed first, while the host it refers to still exists.
    TestHost host;
    AdStartRun run(host, {kNoRateGate, {"ad_provider", providers}, {"banner_opts", "admob_b=2;fb_b=2"}});
    ASSERT_TRUE(run.ok());
    run.Start();
    ASSERT_TRUE(run.WaitForAdapters(2));
    ASSERT_TRUE(run.WaitLoaded("admob", "banner"));
    ASSERT_TRUE(run.WaitLoaded("fb", "banner"));
    run.sdk().ShowBanner();
    ASSERT_NE(run.sdk().currentBanner, nullptr);
    EXPECT_EQ(run.sdk().currentBanner->ToString(), run.sdk().adList.front()->ToString());
  }
}

}  // namespace

namespace {

TEST(AdSdkFormats, DebugFunctionReportsEveryAdapterAndShowRateOpensTheStorePage) {
  TestHost host;
  AdStartRun run(host, {kNoRateGate, {"ad_provider", "admob=1;fb=1"}, {"video_opts", "admob_v=1;fb_v=0"}});
  ASSERT_TRUE(run.ok());
  run.Start();
  ASSERT_TRUE(run.WaitForAdapters(2));
  // Each format that should read True is awaited first, since the report gives the state at the
  // moment of the call.
  ASSERT_TRUE(run.WaitLoaded("admob", "video"));
  ASSERT_TRUE(run.WaitLoaded("admob", "interstitial"));
  ASSERT_TRUE(run.WaitLoaded("admob", "banner"));
  ASSERT_TRUE(run.WaitLoaded("fb", "interstitial"));
  ASSERT_TRUE(run.WaitLoaded("fb", "banner"));
  // Earlier log lines are removed so that the counts below cover this one report.
  host.ClearLogs();
  run.sdk().DebugFunction();
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdSdk ad = admob, IsInterstitalLoaded = True, IsVideoLoaded = True, "
                          "IsBannerLoaded = True"),
            1);
  // A video priority of 0 is never requested.
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdSdk ad = fb, IsInterstitalLoaded = True, IsVideoLoaded = False, "
                          "IsBannerLoaded = True"),
            1);

  std::vector<std::vector<std::string>> opened;
  engine::LinkOpener::SetOpenDisabled(false);
  // The launcher records the command and claims success, so no browser or store is really opened.
  engine::LinkOpener::SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv);
    return true;
  });
  run.sdk().ShowRate();
  // The launcher is shared by the whole process and refers to a local list, so it is removed
  // before the checks, one of which could leave the test early.
  engine::LinkOpener::Reset();
  std::string target, reason;
  // The expected target comes from the same resolver, so the test does not depend on how a store
  // link is turned into an address on this platform.
  ASSERT_TRUE(engine::LinkOpener::Resolve("market://details?id=com.mirelo.mahjong", target, reason))
      << reason;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].back(), target);
}

}  // namespace
