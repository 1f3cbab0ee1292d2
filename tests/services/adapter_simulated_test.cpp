// Every adapter against the simulated networks with the default behaviour file: however loads, shows,
// reward orders and completions fall, every shown full-screen ad ends with exactly one ad_closed and a
// video's reward is reported at most once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdNetworkSettings.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "services/ads/AdAdmob.h"
#include "services/ads/AdConfig.h"
#include "services/ads/AdFacebook.h"
#include "services/ads/AdOrvex.h"
#include "services/ads/NetworkAdapters.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"

using VantorSDK::AdBase;

namespace {

// What one adapter reported while the test showed its ads.
struct Tally {
  int shows = 0;          // ad_will_open
  int closes = 0;         // ad_closed
  int closesOfShow = 0;   // ad_closed since the last ad_will_open
  int rewardsOfShow = 0;  // rewardvideo_finished since the last ad_will_open
  int rewards = 0;
  int maxClosesPerShow = 0;
  int maxRewardsPerShow = 0;
};

TEST(AdapterSimulatedTest, EveryShownAdEndsWithOneCloseAndRewardsAreReportedAtMostOnce) {
  testing_support::TestHost host;
  engine::Random random(20261225);
  engine::adnet::AdNetworkSettings settings = VantorSDK::DefaultNetworkSettings();
  std::string error;
  ASSERT_TRUE(engine::adnet::AdNetworkSettings::LoadFile(engine::adnet::AdNetworkSettings::DefaultFile(),
                                                         settings, error))
      << error;
  engine::adnet::AdSimulator sim(host.runtime(), random, VantorSDK::SimulatedNetworks(), settings);

  auto config = services_test::MakeConfig({
      {"full_opts", "admob_f=1;fb_f=1;orv_f=1"},
      {"video_opts", "admob_v=1;fb_v=1;orv_v=1"},
      {"admob_ids", "admob_f=ca-int;admob_v=ca-vid"},
      {"fb_ids", "fb_f=fb-int;fb_v=fb-vid"},
      {"orv_ids", "app_key=1234;orv_f=Interstitial_Android;orv_v=Rewarded_Android"},
  });
  config->showInterstitial = config->showRewardedVideo = true;

  std::vector<std::unique_ptr<AdBase>> adapters;
  adapters.push_back(std::make_unique<VantorSDK::AdAdmob>(*sim.sdk<engine::adnet::AdNetworkAdmob>("admob")));
  adapters.push_back(
      std::make_unique<VantorSDK::AdFacebook>(*sim.sdk<engine::adnet::AdNetworkFacebook>("facebook")));
  adapters.push_back(std::make_unique<VantorSDK::AdOrvex>(*sim.sdk<engine::adnet::AdNetworkOrvex>("orvex")));
  std::map<AdBase*, Tally> tallies;
  for (auto& ad : adapters) {
    ad->Init(nullptr, config.get(), true, [&tallies](AdBase* from, AdBase::AdEvent event) {
      Tally& t = tallies[from];
      if (event == AdBase::ad_will_open) {
        ++t.shows;
        t.closesOfShow = t.rewardsOfShow = 0;
      } else if (event == AdBase::ad_closed) {
        ++t.closes;
        t.maxClosesPerShow = std::max(t.maxClosesPerShow, ++t.closesOfShow);
      } else if (event == AdBase::rewardvideo_finished) {
        ++t.rewards;
        t.maxRewardsPerShow = std::max(t.maxRewardsPerShow, ++t.rewardsOfShow);
      }
    });
  }

  for (int pass = 0; pass < 12; ++pass) {
    for (auto& ad : adapters) {
      for (bool video : {false, true}) {
        SCOPED_TRACE(ad->ToString() + (video ? " video" : " interstitial") + " pass " + std::to_string(pass));
        // Loads, and retries after failures, have time to settle.
        host.RunUntil([&] { return video ? ad->IsVideoLoaded() : ad->IsInterstitalLoaded(); }, 60 * 20);
        if (!(video ? ad->IsVideoLoaded() : ad->IsInterstitalLoaded())) continue;
        Tally& t = tallies[ad.get()];
        const int closesBefore = t.closes;
        video ? ad->ShowRewardedVideo() : ad->ShowInterstitial();
        // Close early, or once the countdown has run out, or with the close button as soon as it is up.
        switch (pass % 3) {
          case 0:
            host.RunSeconds(1.0);
            sim.CloseFullScreen();
            break;
          case 1:
            host.RunSeconds(16.0);
            sim.CloseFullScreen();
            break;
          default:
            host.RunUntil([&] { return sim.PressClose() || !sim.IsFullScreenShowing(); }, 60 * 20);
        }
        // Late rewards and closes arrive.
        host.RunSeconds(2.0);
        EXPECT_FALSE(sim.IsFullScreenShowing());
        EXPECT_EQ(t.closes, closesBefore + 1);
      }
    }
  }
  int shows = 0, rewards = 0;
  for (auto& [ad, t] : tallies) {
    SCOPED_TRACE(ad->ToString());
    EXPECT_EQ(t.closes, t.shows);
    EXPECT_LE(t.maxClosesPerShow, 1);
    EXPECT_LE(t.maxRewardsPerShow, 1);
    shows += t.shows;
    rewards += t.rewards;
  }
  // The run did show ads and did earn rewards, so the checks above were about something.
  EXPECT_GE(shows, 36);
  EXPECT_GE(rewards, 1);
}

}  // namespace
