// The first network's adapter against a recording network: the retry rule, the reward of a video
// whatever the order of reward and close, "npa" without consent, the banner position, and the
// Android/iPhone difference after an interstitial closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "services/ads/AdAdmob.h"
#include "services/ads/AdAdmob2.h"
#include "services/ads/AdAdmobBid.h"
#include "services/ads/AdConfig.h"
#include "services/ads/Config.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"

using adapter_test::FakeAdmob;
using adapter_test::Trail;
using VantorSDK::AdAdmob;
using VantorSDK::AdBase;

namespace {

// The adapter talks to FakeAdmob, whose banner, interstitial and video objects record their
// requests and let a test fire the network's callbacks by hand. The fake's calls and the adapter's
// events, written as "event N", go into one trail, so a test can check the order between the two
// sides. Start builds the configuration and calls Init, which at once sends the first request for
// each format that is switched on and has a usable id. This table gives the three formats an entry
// and the unit ids BAN, INT and VID.
const std::map<std::string, std::string> kAdmob = {
    {"banner_opts", "admob_b=1"},
    {"full_opts", "admob_f=1"},
    {"video_opts", "admob_v=1"},
    {"admob_ids", "admob_b=BAN;admob_f=INT;admob_v=VID"},
};

struct AdapterAdmobTest : ::testing::Test {
  void SetUp() override {
    // The sink holds a pointer to this fixture, so TearDown must remove it: a log line arriving
    // later would be written into a destroyed vector.
    engine::Log::SetCaptureSink([this](const engine::LogLine& line) { logs.push_back(line.text); });
  }
  void TearDown() override {
    engine::Log::SetCaptureSink({});
    // The banner position and the platform kind are static and changed by tests below, so they are
    // put back for the next test.
    VantorSDK::Config::BANNER_POSITION = 0;
    engine::PlatformInfo::Reset();
  }
  void Start(AdAdmob& ad, bool consent = true, std::map<std::string, std::string> values = kAdmob,
             bool banner = true, bool full = true, bool video = true) {
    // The configuration is kept in the fixture because Init receives only a raw pointer to it. The
    // three switches are set by hand, since the tables used here carry no ad_opts.
    config = services_test::MakeConfig(std::move(values));
    config->showBanner = banner;
    config->showInterstitial = full;
    config->showRewardedVideo = video;
    ad.Init(nullptr, config.get(), consent, adapter_test::Recorder(trail));
  }
  // The trail from the first entry equal to `from` on.
  Trail After(const std::string& from) const {
    // The matching entry itself is left out. The result is empty when the entry is missing and
    // also when it is the last one, so a caller that takes front() relies on something following
    // it.
    for (size_t i = 0; i < trail.size(); ++i) {
      if (trail[i] == from) return Trail(trail.begin() + static_cast<long>(i) + 1, trail.end());
    }
    return {};
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(trail.begin(), trail.end(), entry));
  }
  bool Logged(const std::string& text) const {
    return std::find(logs.begin(), logs.end(), text) != logs.end();
  }

  testing_support::TestHost host;
  // Declared before network, which is built from it.
  Trail trail;
  FakeAdmob network{trail};
  std::unique_ptr<VantorSDK::AdConfig> config;
  std::vector<std::string> logs;
};

TEST_F(AdapterAdmobTest, RequestsAreAnnouncedFirstAndCarryNpaOnlyWithoutConsent) {
  for (bool consent : {true, false}) {
    SCOPED_TRACE(consent);
    trail.clear();
    // A new fake and adapter for each consent value keep the request counts apart, while both
    // write to the same cleared trail.
    FakeAdmob net{trail};
    AdAdmob ad(net);
    config = services_test::MakeConfig(kAdmob);
    config->showBanner = config->showInterstitial = config->showRewardedVideo = true;
    ad.Init(nullptr, config.get(), consent, adapter_test::Recorder(trail));
    EXPECT_EQ(trail,
              (Trail{"event 13", "banner load", "event 11", "interstitial load", "event 12", "video load"}));
    net.banners[0]->OnBannerAdLoadFailed("no fill");  // the retry is a new request too
    net.interstitials[0]->OnAdFailedToLoad("no fill");
    net.rewarded[0]->OnAdFailedToLoad("no fill");
    std::vector<const VantorSDK::AdNetworkAdmob::Request*> requests;
    for (auto& r : net.banners[0]->requests) requests.push_back(&r);
    for (auto& r : net.interstitials[0]->requests) requests.push_back(&r);
    for (auto& r : net.rewarded[0]->requests) requests.push_back(&r);
    // Three formats with a first request and one retry each make six.
    ASSERT_EQ(requests.size(), 6u);
    for (const auto* request : requests) {
      if (consent) {
        EXPECT_TRUE(request->extras.empty());
      } else {
        EXPECT_EQ(request->extras, (std::map<std::string, std::string>{{"npa", "1"}}));
      }
    }
  }
}

TEST_F(AdapterAdmobTest, ThreeInterstitialFailuresThenNoMoreRequests) {
  AdAdmob ad(network);
  Start(ad);
  auto* inter = network.interstitials.at(0);
  // Start has sent request 1; the first failure sends request 2, the second sends request 3, and
  // the third sends none. The retries go through the same object, so there is still only one
  // interstitial.
  for (int i = 0; i < 3; ++i) inter->OnAdFailedToLoad("No fill.");
  EXPECT_EQ(inter->requests.size(), 3u);
  EXPECT_EQ(network.interstitials.size(), 1u);
  // The last failure is reported like the others, although no retry follows it.
  EXPECT_EQ(Count("event 3"), 3);
  EXPECT_EQ(ad.interstitialFailedTimes, 3);
  EXPECT_FALSE(ad.IsInterstitalLoaded());
  // The log line shows the counter before it is raised: 0, 1 and 2, although it ends at 3.
  for (int before : {0, 1, 2}) {
    EXPECT_TRUE(
        Logged("[VantorSDK]:AdSdk Admob interstitial OnAdFailedToLoad error: No fill., "
               "interstitialFailedTimes: " +
               std::to_string(before) + ", maxRetryTimes: 3"));
  }
  // A show of the unloaded format does nothing and reports nothing.
  trail.clear();
  ad.ShowInterstitial();
  EXPECT_TRUE(trail.empty());
}

TEST_F(AdapterAdmobTest, ALoadResetsTheCounterSoANewSeriesOfThreeStarts) {
  AdAdmob ad(network);
  Start(ad);
  auto* video = network.rewarded.at(0);
  video->OnAdFailedToLoad("timeout");
  video->OnAdFailedToLoad("timeout");
  // The load puts the counter back to 0 and sends nothing: the three requests are the first one
  // and two retries.
  video->OnAdLoaded();
  EXPECT_EQ(ad.rewardVideoFailedTimes, 0);
  EXPECT_EQ(video->requests.size(), 3u);
  auto* banner = network.banners.at(0);
  // Each format counts its own failures, so the banner starts its series from 0 whatever happened
  // to the video.
  for (int i = 0; i < 3; ++i) banner->OnBannerAdLoadFailed("x");
  EXPECT_EQ(banner->requests.size(), 3u);
  // The flag has to drop when the retries end, otherwise LoadBannerAgain would take a request to
  // be still under way.
  EXPECT_FALSE(ad.bannerRequesting);
  EXPECT_TRUE(
      Logged("[VantorSDK]:AdSdk RequestBanner OnAdFailedToLoad error: x, bannerFailedTimes: 2, "
             "maxRetryTimes: 3"));
  // Given up: only LoadBannerAgain asks once more.
  ad.LoadBannerAgain();
  // The second call finds the fourth request still unanswered and adds none, so the total is 3 + 1
  // = 4.
  ad.LoadBannerAgain();
  EXPECT_EQ(banner->requests.size(), 4u);
}

// What is reported for one shown video, for each order of the network's reward and close.
TEST_F(AdapterAdmobTest, TheRewardIsReportedOnceWhicheverComesFirstAndNeverForAnEarlyClose) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "reward" or "close"
    Trail expected;                  // from the opening on
  };
  // A reward that comes first is held back: event 9 follows only at the close, ahead of event 10.
  // When the close comes first, the adapter has already asked for the next video, and the late
  // reward of the old object is then reported at once. A close without a reward gives no event 9
  // at all.
  const std::vector<Case> cases = {
      {"reward before close",
       {"reward", "close"},
       {"<reward>", "<close>", "event 9", "event 10", "event 15", "event 12", "video load"}},
      {"reward after close",
       {"close", "reward"},
       {"<close>", "event 10", "event 15", "event 12", "video load", "<reward>", "event 9"}},
      {"closed early", {"close"}, {"<close>", "event 10", "event 15", "event 12", "video load"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trail.clear();
    FakeAdmob net{trail};
    AdAdmob ad(net);
    config = services_test::MakeConfig(kAdmob);
    config->showRewardedVideo = true;
    ad.Init(nullptr, config.get(), true, adapter_test::Recorder(trail));
    auto* video = net.rewarded.at(0);
    // The fake's own loaded state and its callback are separate, so the test sets the one and
    // fires the other.
    video->loaded = true;
    video->OnAdLoaded();
    ad.ShowRewardedVideo();
    video->OnAdOpening();
    for (const auto& step : c.steps) {
      // The marks show which entries each callback caused, as they stand in the trail just before
      // them.
      trail.push_back("<" + step + ">");
      step == "reward" ? video->OnUserEarnedReward() : video->OnAdClosed();
    }
    EXPECT_EQ(After("event 8"), c.expected);
    // The same run seen from the load on: event 14 goes out before the network is told to show,
    // and its counterpart, event 15, follows the close.
    Trail fromLoad = {"event 14", "video show", "event 8"};
    fromLoad.insert(fromLoad.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(After("event 6"), fromLoad);
    EXPECT_EQ(net.rewarded.size(), 2u);  // a fresh object for the next video
  }
}

// A video closed without its reward must not make the next video's reward count before that video ends.
TEST_F(AdapterAdmobTest, AnEarlyCloseDoesNotCarryOverToTheNextVideo) {
  AdAdmob ad(network);
  Start(ad, true, kAdmob, false, false, true);
  auto* first = network.rewarded.at(0);
  first->loaded = true;
  ad.ShowRewardedVideo();
  first->OnAdOpening();
  first->OnAdClosed();
  // Closing the first video made this object; at(1) would throw if it had not.
  auto* second = network.rewarded.at(1);
  second->loaded = true;
  ad.ShowRewardedVideo();
  second->OnAdOpening();
  // If the first video's close were remembered, event 9 would come right after this mark and stand
  // in front of "<close>". Event 9 must still come once, after the second close.
  trail.push_back("<reward>");
  second->OnUserEarnedReward();
  trail.push_back("<close>");
  second->OnAdClosed();
  const Trail ofSecond = After("<reward>");
  EXPECT_EQ(ofSecond.front(), "<close>") << "the reward was reported while the video still played";
  EXPECT_EQ(Count("event 9"), 1);
}

// A reward or close that a video reports after the next video was shown belongs to the earlier video:
// it never pays the video on screen, which is paid only for its own reward.
TEST_F(AdapterAdmobTest, ALateRewardOfAnEarlierVideoIsNotPaidToTheNextOne) {
  struct Case {
    const char* name;
    std::vector<std::string> second;  // what the second video does after the first one's late reward
    int finished;                     // rewards reported
  };
  const std::vector<Case> cases = {
      {"the next video closes without a reward", {"close"}, 0},
      {"the next video earns its own reward", {"reward", "close"}, 1},
      {"the first video closes again late", {"first close", "close"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trail.clear();
    FakeAdmob net{trail};
    AdAdmob ad(net);
    Start(ad, true, kAdmob, false, false, true);
    trail.clear();
    auto* first = net.rewarded.at(0);
    first->loaded = true;
    ad.ShowRewardedVideo();
    first->OnAdOpening();
    first->OnAdClosed();  // without its reward so far
    auto* second = net.rewarded.at(1);
    second->loaded = true;
    ad.ShowRewardedVideo();
    second->OnAdOpening();
    first->OnUserEarnedReward();  // the first video's reward, late
    for (const auto& step : c.second) {
      trail.push_back("<" + step + ">");
      if (step == "reward") second->OnUserEarnedReward();
      if (step == "close") second->OnAdClosed();
      if (step == "first close") first->OnAdClosed();
    }
    EXPECT_EQ(Count("event 9"), c.finished);
    if (c.finished > 0) {
      EXPECT_EQ(After("<close>").front(), "event 9");
    }
    EXPECT_EQ(Count("event 15"), 2);  // one close for each video shown
    EXPECT_EQ(net.rewarded.size(), 3u);
  }
}

// A show the network refuses (another full-screen ad is up) leaves the ad loaded and still ends with
// ad_closed, so the caller told of the opening moves on; the next show goes through.
TEST_F(AdapterAdmobTest, AShowTheNetworkRefusesEndsWithAdClosedAndTheAdStaysLoaded) {
  AdAdmob ad(network);
  Start(ad, true, kAdmob, false, true, true);
  auto* inter = network.interstitials.at(0);
  auto* video = network.rewarded.at(0);
  inter->loaded = video->loaded = true;
  inter->refuses = video->refuses = true;
  trail.clear();
  ad.ShowInterstitial();
  ad.ShowRewardedVideo();
  EXPECT_EQ(trail,
            (Trail{"event 14", "interstitial show", "event 15", "event 14", "video show", "event 15"}));
  EXPECT_TRUE(ad.IsInterstitalLoaded());
  EXPECT_TRUE(ad.IsVideoLoaded());
  inter->refuses = video->refuses = false;
  trail.clear();
  ad.ShowInterstitial();
  ad.ShowRewardedVideo();
  EXPECT_EQ(trail, (Trail{"event 14", "interstitial show", "event 14", "video show"}));
}

TEST_F(AdapterAdmobTest, BannerPositionOneIsTheTopAndALoadedBannerStaysHidden) {
  for (int position : {0, 1, 2}) {
    SCOPED_TRACE(position);
    // Set before Start, because the banner is created during Init and gets its position then. Only
    // 1 means the top; 0 and 2 both give the bottom.
    VantorSDK::Config::BANNER_POSITION = position;
    FakeAdmob net{trail};
    AdAdmob ad(net);
    Start(ad, true, kAdmob, true, false, false);
    auto* banner = net.banners.at(0);
    EXPECT_EQ(banner->position, position == 1 ? FakeAdmob::Position::top : FakeAdmob::Position::bottom);
    EXPECT_EQ(banner->unitId, "BAN");
    ad.ShowBanner();
    EXPECT_FALSE(banner->shown);  // not loaded yet
    // Forced on so that the next check proves the load callback hides the banner; putting it on
    // screen is left to ShowBanner.
    banner->shown = true;
    banner->OnBannerAdLoaded();
    EXPECT_FALSE(banner->shown);
    EXPECT_TRUE(ad.IsBannerLoaded());
    ad.ShowBanner();
    EXPECT_TRUE(banner->shown);
    ad.HideBanner();
    EXPECT_FALSE(banner->shown);
  }
}

TEST_F(AdapterAdmobTest, AfterAnInterstitialClosesAndroidReloadsTheObjectAndIPhoneMakesANewOne) {
  for (auto kind : {engine::PlatformKind::android, engine::PlatformKind::iphone}) {
    SCOPED_TRACE(engine::PlatformKindName(kind));
    // The platform is chosen before the adapter is built and holds for its whole life in this
    // round.
    engine::PlatformInfo::SetKind(kind);
    trail.clear();
    FakeAdmob net{trail};
    AdAdmob ad(net);
    Start(ad, true, kAdmob, false, true, false);
    auto* inter = net.interstitials.at(0);
    inter->loaded = true;
    inter->OnAdLoaded();
    ad.ShowInterstitial();
    inter->OnAdOpening();
    inter->OnAdClosed();
    // The trail is the same on both platforms; only the objects below tell them apart. Unlike the
    // first request, the one after a close is not announced by event 11.
    EXPECT_EQ(After("event 2"), (Trail{"event 14", "interstitial show", "event 4", "interstitial load",
                                       "event 5", "event 15"}));
    // A request is out again, but the format counts as not loaded until the network answers it.
    EXPECT_FALSE(ad.interstitialLoaded);
    if (kind == engine::PlatformKind::iphone) {
      // On iPhone the closed object is destroyed with its single request and a second object
      // carries the new one. On Android the one object ends with two requests, the first and the
      // reload.
      ASSERT_EQ(net.interstitials.size(), 2u);
      EXPECT_TRUE(inter->destroyed);
      EXPECT_EQ(inter->requests.size(), 1u);
    } else {
      EXPECT_EQ(net.interstitials.size(), 1u);
      EXPECT_EQ(inter->requests.size(), 2u);
    }
  }
}

TEST_F(AdapterAdmobTest, TestModeTestDeviceAndEmptyVideoId) {
  // The second argument turns on test mode, in which the network's test ids are used. The
  // configuration below has no admob_ids, so they can't come from there.
  AdAdmob ad(network, true);
  // Added before Start, because Init registers the devices ahead of its first request.
  ad.AddTestDevice("HASH1");
  Start(ad, true, {{"banner_opts", "admob_b=1"}, {"full_opts", "admob_f=1"}, {"video_opts", "admob_v=1"}});
  EXPECT_EQ(network.banners.at(0)->unitId, FakeAdmob::kTestBannerId);
  EXPECT_EQ(network.interstitials.at(0)->unitId, FakeAdmob::kTestInterstitialId);
  EXPECT_EQ(network.rewarded.at(0)->unitId, FakeAdmob::kTestRewardedId);
  EXPECT_EQ(network.testDevices, std::vector<std::string>{"HASH1"});
  EXPECT_EQ(After("event 13").front(), "test devices");  // registered before the request is built
  EXPECT_TRUE(Logged("Admob banner id" + std::string(FakeAdmob::kTestBannerId)));

  // Out of test mode an empty video id sends no request; banner and interstitial go out with it.
  Trail other;
  FakeAdmob net{other};
  AdAdmob plain(net);
  config = services_test::MakeConfig(
      {{"banner_opts", "admob_b=1"}, {"full_opts", "admob_f=1"}, {"video_opts", "admob_v=1"}});
  config->showBanner = config->showInterstitial = config->showRewardedVideo = true;
  plain.Init(nullptr, config.get(), true, adapter_test::Recorder(other));
  // The video is announced before its id is checked, so the trail ends with event 12: no load
  // follows and no video object is made.
  EXPECT_EQ(other, (Trail{"event 13", "banner load", "event 11", "interstitial load", "event 12"}));
  EXPECT_TRUE(net.rewarded.empty());
  EXPECT_EQ(net.interstitials.at(0)->unitId, "");
}

TEST_F(AdapterAdmobTest, VariantsReadTheirOwnIdsAndPaidEventsAreLogged) {
  VantorSDK::AdAdmob2 second(network);
  // This one is not started; only its name is checked.
  VantorSDK::AdAdmobBid bid(network);
  EXPECT_EQ(second.ToString(), "admob2");
  EXPECT_EQ(bid.ToString(), "admobbid");
  // Both variants' keys are in the table. The second adapter must take admob2_f, with priority 4
  // instead of 1, and the id TWO from admob2_ids instead of ONE from admob_ids.
  Start(
      second, true,
      {{"full_opts", "admob_f=1;admob2_f=4"}, {"admob_ids", "admob_f=ONE"}, {"admob2_ids", "admob2_f=TWO"}});
  EXPECT_EQ(second.priorityInterstitial, 4);
  EXPECT_EQ(network.interstitials.at(0)->unitId, "TWO");
  // The amount is logged as it comes, in millionths: 1250 means 0.00125 euro and is not converted.
  network.interstitials.at(0)->OnAdPaid({1250, 3, "EUR"});
  EXPECT_TRUE(
      Logged("[VantorSDK]:HandleAdPaidEvent received with ad value (in micros):1250, precision: 3, "
             "currency:EUR"));
}

}  // namespace
