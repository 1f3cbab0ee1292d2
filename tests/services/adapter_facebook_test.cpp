// The second network's adapter against a recording network: empty ids, the retry rule, the banner
// position and the banner that is disposed and asked for anew when hidden, the video fetched again at
// its impression, and the Android/iPhone difference after a close.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdFacebook.h"
#include "services/ads/AdFacebook2.h"
#include "services/ads/Config.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"

using adapter_test::FakeFacebook;
using adapter_test::Trail;
using VantorSDK::AdFacebook;

namespace {

// One id and one non-zero priority per format, so a plain Start creates exactly one banner view,
// one interstitial and one video, each found at index 0 of the fake's lists.
const std::map<std::string, std::string> kFb = {
    {"banner_opts", "fb_b=1"},
    {"full_opts", "fb_f=1"},
    {"video_opts", "fb_v=1"},
    {"fb_ids", "fb_b=BAN;fb_f=INT;fb_v=VID"},
};

struct AdapterFacebookTest : ::testing::Test {
  void SetUp() override {
    engine::Log::SetCaptureSink([this](const engine::LogLine& line) { logs.push_back(line.text); });
  }
  // The log sink, the banner position and the platform kind are global state that outlives a test.
  // They are put back here so that a test which changes them, even one that stops early on a
  // failed ASSERT, does not affect the next.
  void TearDown() override {
    engine::Log::SetCaptureSink({});
    VantorSDK::Config::BANNER_POSITION = 0;
    engine::PlatformInfo::Reset();
  }
  // The adapter is passed in because several tests build their own against a local network, or use
  // the fb2 variant. Each Init gets the fixture's trail, so network calls and adapter events end
  // up in one ordered list.
  void Start(AdFacebook& ad, std::map<std::string, std::string> values = kFb) {
    config = services_test::MakeConfig(std::move(values));
    config->showBanner = config->showInterstitial = config->showRewardedVideo = true;
    ad.Init(&root, config.get(), true, adapter_test::Recorder(trail));
  }
  Trail After(const std::string& from) const {
    auto it = std::find(trail.begin(), trail.end(), from);
    return it == trail.end() ? Trail{} : Trail(it + 1, trail.end());
  }
  bool Logged(const std::string& text) const {
    return std::find(logs.begin(), logs.end(), "[VantorSDK]:" + text) != logs.end();
  }

  testing_support::TestHost host;
  engine::Node root;
  Trail trail;
  // Holds a reference to the trail, so the trail must be declared before it.
  FakeFacebook network{trail};
  std::unique_ptr<VantorSDK::AdConfig> config;
  std::vector<std::string> logs;
};

TEST_F(AdapterFacebookTest, EmptyIdsSkipTheirRequests) {
  AdFacebook ad(network);
  Start(ad, {{"banner_opts", "fb_b=1"}, {"full_opts", "fb_f=1"}, {"video_opts", "fb_v=1"}});
  // The three announcements still go out although no id is set: the base class sends them before
  // the request, and the empty id is only noticed inside the request. That is why the factories
  // must stay untouched while the events appear.
  EXPECT_EQ(trail, (Trail{"event 13", "event 11", "event 12"}));
  EXPECT_TRUE(Logged("AdSdk Facebook RequestBanner banner id = null"));
  EXPECT_TRUE(Logged("Facebook RequestBanner interstitail id = null"));
  EXPECT_TRUE(network.views.empty() && network.interstitials.empty() && network.videos.empty());
}

TEST_F(AdapterFacebookTest, PlacementsAreMadeUnderTheRootAndRetriedUpToTheThirdAttempt) {
  AdFacebook ad(network);
  Start(ad);
  ASSERT_EQ(network.views.size(), 1u);
  EXPECT_EQ(network.views[0]->height, 50);
  EXPECT_TRUE(network.views[0]->registered && network.interstitials[0]->registered &&
              network.videos[0]->registered);
  // The load made by Init counts as the first. Failures one and two each start another load,
  // giving 3, and failures three and four start none. Each failure is still reported, hence four
  // times event 7.
  for (int i = 0; i < 4; ++i) network.videos[0]->DidFail("No fill");
  EXPECT_EQ(network.videos[0]->loads, 3);
  EXPECT_EQ(std::count(trail.begin(), trail.end(), "event 7"), 4);
  EXPECT_TRUE(Logged("Facebook RewardedVideo failed. error: No fill"));
  // The same limit for the banner: one initial load plus two retries gives 3, and the third
  // failure ends the attempts. bannerRequesting must then be false, since a flag left on would
  // block later requests.
  for (int i = 0; i < 3; ++i) network.views[0]->DidFail("err");
  EXPECT_EQ(network.views[0]->loads, 3);
  EXPECT_FALSE(ad.bannerRequesting);
  EXPECT_TRUE(Logged("AdSdk Facebook Ad view failed to load with error: err"));
}

TEST_F(AdapterFacebookTest, BannerAtTheTopWithPositionOneAndAHiddenBannerIsRequestedAnew) {
  for (int position : {1, 0}) {
    SCOPED_TRACE(position);
    VantorSDK::Config::BANNER_POSITION = position;
    trail.clear();
    // A network per round keeps the view lists separate, so index 0 is this round's first view and
    // the size check below can expect exactly 2.
    FakeFacebook net{trail};
    AdFacebook ad(net);
    Start(ad);
    // This pointer is only borrowed, as the adapter owns the view. HideBanner disposes that view
    // and makes another, so the pointer is not used after that call.
    auto* first = net.views.at(0);
    first->DidLoad();
    EXPECT_TRUE(ad.IsBannerLoaded());
    ad.ShowBanner();
    EXPECT_EQ(first->shownAt,
              std::vector<FakeFacebook::Position>{position == 1 ? FakeFacebook::Position::top
                                                                : FakeFacebook::Position::bottom});
    trail.clear();
    ad.HideBanner();
    EXPECT_EQ(trail, (Trail{"banner dispose", "banner load"}));
    EXPECT_FALSE(ad.IsBannerLoaded());
    ASSERT_EQ(net.views.size(), 2u);
    EXPECT_EQ(net.views[1]->placementId, "BAN");
    // The replacement is still on its way, so the flag is on and the loaded state is off. This is
    // the condition that turns the extra LoadBannerAgain below into a no-op, leaving two views
    // instead of three.
    EXPECT_TRUE(ad.bannerRequesting);
    ad.LoadBannerAgain();  // one request in flight is enough
    EXPECT_EQ(net.views.size(), 2u);
  }
}

TEST_F(AdapterFacebookTest, AVideoIsFetchedAgainAtItsImpressionAndItsCompletionIsTheReward) {
  AdFacebook ad(network);
  Start(ad);
  auto* video = network.videos.at(0);
  ad.ShowRewardedVideo();  // not loaded: nothing
  video->DidLoad();
  trail.clear();
  ad.ShowRewardedVideo();
  // The impression uses up the loaded video, so the adapter asks for the next one at once and
  // reports not loaded until that arrives. The close asks again, which is why video load appears
  // twice in the expected trail.
  video->WillLogImpression();
  EXPECT_FALSE(ad.IsVideoLoaded());
  video->Complete();
  video->DidClose();
  EXPECT_EQ(trail,
            (Trail{"event 14", "video show", "video load", "event 9", "event 10", "event 15", "video load"}));
}

TEST_F(AdapterFacebookTest, InterstitialCloseOnAndroidAndIPhone) {
  for (auto kind : {engine::PlatformKind::android, engine::PlatformKind::iphone}) {
    SCOPED_TRACE(engine::PlatformKindName(kind));
    engine::PlatformInfo::SetKind(kind);
    trail.clear();
    FakeFacebook net{trail};
    AdFacebook ad(net);
    Start(ad);
    auto* inter = net.interstitials.at(0);
    inter->DidLoad();
    trail.clear();
    ad.ShowInterstitial();
    // The loaded state drops as soon as the show starts, not at the close, so a second show can't
    // be started on the same ad.
    EXPECT_FALSE(ad.IsInterstitalLoaded());
    inter->DidClick();
    inter->DidClose();
    // On iPhone the closed interstitial is disposed and a new object is made and loaded, so the
    // factory has run twice. On Android there is no dispose and the count stays at 1. In both
    // cases event 15 comes before the new load.
    if (kind == engine::PlatformKind::iphone) {
      EXPECT_EQ(trail, (Trail{"event 14", "interstitial show", "event 5", "event 15", "interstitial dispose",
                              "interstitial load"}));
      EXPECT_EQ(net.interstitials.size(), 2u);
    } else {
      EXPECT_EQ(trail, (Trail{"event 14", "interstitial show", "event 5", "event 15", "interstitial load"}));
      EXPECT_EQ(net.interstitials.size(), 1u);
    }
    EXPECT_TRUE(Logged("Facebook Interstitial ad clicked."));
  }
}

TEST_F(AdapterFacebookTest, TheVariantHasItsOwnKeyAndTestDevicesGoToTheNetwork) {
  VantorSDK::AdFacebook2 second(network);
  // Both keys are filled with different values so that a variant reading its base class's group
  // would be caught: it would ask for ONE instead of TWO.
  Start(second, {{"full_opts", "fb_f=1;fb2_f=2"}, {"fb2_ids", "fb2_f=TWO"}, {"fb_ids", "fb_f=ONE"}});
  EXPECT_EQ(second.ToString(), "fb2");
  EXPECT_EQ(network.interstitials.at(0)->placementId, "TWO");
  second.AddTestDevice("HASH");
  EXPECT_EQ(network.testDevices, std::vector<std::string>{"HASH"});
}

}  // namespace

namespace {

// A refused show ends with its close, and the placement is loaded again so the format is not lost.
TEST_F(AdapterFacebookTest, AShowThatDoesNotStartEndsWithAdClosedAndLoadsAgain) {
  AdFacebook ad(network);
  Start(ad);
  network.interstitials.at(0)->DidLoad();
  network.videos.at(0)->DidLoad();
  network.interstitials[0]->showWorks = false;
  network.videos[0]->showWorks = false;
  trail.clear();
  ad.ShowInterstitial();
  ad.ShowRewardedVideo();
  EXPECT_EQ(trail, (Trail{"event 14", "interstitial show", "event 15", "interstitial load", "event 14",
                          "video show", "event 15", "video load"}));
  EXPECT_FALSE(ad.IsInterstitalLoaded());
  EXPECT_FALSE(ad.IsVideoLoaded());
  network.interstitials[0]->showWorks = network.videos[0]->showWorks = true;
  network.interstitials[0]->DidLoad();
  network.videos[0]->DidLoad();
  trail.clear();
  ad.ShowInterstitial();
  ad.ShowRewardedVideo();
  EXPECT_EQ(trail, (Trail{"event 14", "interstitial show", "event 14", "video show"}));
}

}  // namespace
