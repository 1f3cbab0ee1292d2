// The engine maker's network adapter against a recording network: initialisation, units counted as
// loaded from their first load, a skipped video, the volume of a muted video given back, and a failed
// show that still ends with ad_closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdOrvex.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/adapter_fakes.h"
#include "tests/support/TestHost.h"

using adapter_test::FakeOrvex;
using adapter_test::Trail;
using VantorSDK::AdNetworkOrvex;
using VantorSDK::AdOrvex;
using State = AdNetworkOrvex::CompletionState;

namespace {

// app_key is the game id passed to Initialize, which is why the trail shows "initialize GAME". A
// banner id and priority are given too, so the absence of a banner load is not due to missing
// settings.
const std::map<std::string, std::string> kOrv = {
    {"banner_opts", "orv_b=1"},
    {"full_opts", "orv_f=1"},
    {"video_opts", "orv_v=1"},
    {"orv_ids", "app_key=GAME;orv_f=INT;orv_v=VID;orv_b=BAN"},
};

struct AdapterOrvexTest : ::testing::Test {
  void SetUp() override {
    engine::Log::SetCaptureSink([this](const engine::LogLine& line) { logs.push_back(line.text); });
  }
  void TearDown() override { engine::Log::SetCaptureSink({}); }
  // Initialised, both units loaded, trail cleared.
  void StartLoaded() {
    Start();
    ad.OnInitializationComplete();
    ad.OnUnitLoaded("INT");
    ad.OnUnitLoaded("VID");
    trail.clear();
  }
  void Start() {
    config = services_test::MakeConfig(kOrv);
    config->showBanner = config->showInterstitial = config->showRewardedVideo = true;
    ad.Init(nullptr, config.get(), true, adapter_test::Recorder(trail));
  }
  bool Logged(const std::string& text) const {
    return std::find(logs.begin(), logs.end(), text) != logs.end();
  }

  testing_support::TestHost host;
  Trail trail;
  // The network refers to the trail and the adapter to the network, so these three must be
  // declared in this order.
  FakeOrvex network{trail};
  AdOrvex ad{network};
  std::unique_ptr<VantorSDK::AdConfig> config;
  std::vector<std::string> logs;
};

TEST_F(AdapterOrvexTest, InitialisesTheNetworkThenAnnouncesItsFormatsAndLoadsUnitsWhenReady) {
  Start();
  // No banners on this network, but the base still announces what is switched on.
  EXPECT_EQ(trail, (Trail{"initialize GAME", "event 13", "event 11", "event 12"}));
  EXPECT_FALSE(ad.IsInterstitalLoaded() || ad.IsVideoLoaded() || ad.IsBannerLoaded());
  trail.clear();
  ad.OnInitializationComplete();
  // Events 6 and 2 go out on initialization, before either unit has been asked for. They therefore
  // don't mean that an ad is ready: IsVideoLoaded is still false below and changes only with
  // OnUnitLoaded.
  EXPECT_EQ(trail, (Trail{"event 6", "event 2", "load INT", "load VID"}));
  EXPECT_TRUE(Logged("Orvex Ads initialization complete."));
  ad.OnUnitLoaded("INT");
  EXPECT_TRUE(ad.IsInterstitalLoaded());
  EXPECT_FALSE(ad.IsVideoLoaded());
  ad.OnUnitFailedToLoad("VID", AdNetworkOrvex::LoadError::no_fill, "nothing");
  EXPECT_TRUE(Logged("Error loading Ad Unit: VID - NO_FILL - nothing"));
  // The four entries are the ones compared above, so neither the load of INT nor the failure of
  // VID added an event or another load.
  EXPECT_EQ(trail.size(), 4u);  // no retry
}

TEST_F(AdapterOrvexTest, AnUnsupportedOrInitialisedNetworkIsNotInitialisedAgain) {
  network.supported = false;
  Start();
  EXPECT_TRUE(Logged("[VantorSDK]:Unable to initialize Orvex Ads. Platform not supported."));
  network.supported = true;
  network.initialized = true;
  trail.clear();
  // The same adapter is started a second time. The trail has no initialize entry, yet the three
  // announcements are there, so skipping the initialization must not skip the common start in the
  // base class.
  Start();
  EXPECT_TRUE(Logged("[VantorSDK]:Orvex Ads is already initialized."));
  EXPECT_EQ(trail, (Trail{"event 13", "event 11", "event 12"}));
  ad.OnInitializationFailed(AdNetworkOrvex::InitError::internal_error, "down");
  EXPECT_TRUE(Logged("Orvex Ads Initialization Failed: INTERNAL_ERROR - down"));
}

TEST_F(AdapterOrvexTest, WhatEachCompletionReports) {
  struct Case {
    const char* unit;
    State state;
    Trail expected;
  };
  // The trails show which completions count. A video reloads when completed or skipped but gives
  // event 9 only when completed, and an interstitial reloads only when completed. Each state, even
  // unknown, ends with event 15, so whoever waits for the close is released.
  const std::vector<Case> cases = {
      {"VID", State::completed, {"event 14", "show VID", "event 9", "load VID", "event 6", "event 15"}},
      // A skipped video: no reward, but a load, rewardvideo_loaded and ad_closed.
      {"VID", State::skipped, {"event 14", "show VID", "load VID", "event 6", "event 15"}},
      {"VID", State::unknown, {"event 14", "show VID", "event 15"}},
      {"INT", State::completed, {"event 14", "show INT", "load INT", "event 2", "event 15"}},
      {"INT", State::skipped, {"event 14", "show INT", "event 15"}},
  };
  StartLoaded();
  // One adapter goes through all the cases in turn, so each show relies on the units still
  // counting as loaded after the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(static_cast<int>(c.state)));
    trail.clear();
    std::string(c.unit) == "VID" ? ad.ShowRewardedVideo() : ad.ShowInterstitial();
    ad.OnShowStart(c.unit);
    ad.OnShowComplete(c.unit, c.state);
    EXPECT_EQ(trail, c.expected);
    // A unit counts as loaded from its first load on.
    EXPECT_TRUE(ad.IsVideoLoaded() && ad.IsInterstitalLoaded());
  }
}

TEST_F(AdapterOrvexTest, AMutedVideoGivesTheVolumeBackWhenItClosesOrFailsToShow) {
  StartLoaded();
  // Set once and still in force for the second show below, so closing a video gives back the
  // volume but does not end the mute.
  ad.SetMute();
  ad.ShowRewardedVideo();
  EXPECT_EQ(network.volume, 0.0f);
  ad.OnShowComplete("VID", State::completed);
  EXPECT_EQ(network.volume, 0.8f);

  // A different volume for the second round shows that the adapter reads it anew at each show. A
  // value remembered from the first round would bring back 0.8 instead of 0.5.
  network.volume = 0.5f;
  ad.ShowRewardedVideo();
  EXPECT_EQ(network.volume, 0.0f);
  ad.OnShowFailure("VID", AdNetworkOrvex::ShowError::not_ready, "busy");
  EXPECT_EQ(network.volume, 0.5f);
}

TEST_F(AdapterOrvexTest, AFailedShowEndsWithAdClosedAndLoadsTheUnitAgain) {
  StartLoaded();
  ad.ShowInterstitial();
  ad.OnShowFailure("INT", AdNetworkOrvex::ShowError::video_player_error, "broken");
  // The new load comes before event 15, and there is no event 2 here, unlike after a completed
  // interstitial. The closing event is still needed because event 14 has already been sent.
  EXPECT_EQ(trail, (Trail{"event 14", "show INT", "load INT", "event 15"}));
  EXPECT_TRUE(Logged("Error showing Ad Unit INT: VIDEO_PLAYER_ERROR - broken"));
}

}  // namespace
