#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "tests/engine/adnet_support.h"

namespace engine::adnet {
namespace {

using Admob = AdNetworkAdmob;

TEST(SimAdmob, ALoadAnswersAfterItsLatencyAndNeverInsideTheCall) {
  AdNetworkSettings s = QuickSettings();
  s.networks["admob"].interstitial.latencyMin = s.networks["admob"].interstitial.latencyMax = 1.0;
  AdnetHost t(s);
  auto ad = AdmobOf(t.sim).MakeInterstitial("unit-f");
  ad->OnAdLoaded = [&] { t.Note("loaded"); };
  ad->LoadAd({});
  EXPECT_TRUE(t.events.empty());
  t.host.RunSeconds(0.9);
  EXPECT_TRUE(t.events.empty());
  EXPECT_FALSE(ad->IsLoaded());
  t.host.RunSeconds(0.2);
  EXPECT_EQ(t.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(SimAdmob, FailuresCarryOneOfTheConfiguredTextsAndAnEmptyUnitAlwaysFails) {
  AdNetworkSettings s = QuickSettings();
  s.networks["admob"].banner.fillRate = 0;
  s.networks["admob"].banner.failureTexts = {"No fill.", "Timeout."};
  AdnetHost t(s);
  auto banner = AdmobOf(t.sim).MakeBannerView("unit-b", Admob::Position::bottom);
  banner->OnBannerAdLoadFailed = [&](const std::string& why) { t.Note(why); };
  for (int i = 0; i < 20; ++i) {
    banner->LoadAd({});
    t.host.RunSeconds(0.3);
  }
  ASSERT_EQ(t.events.size(), 20u);
  for (const auto& e : t.events) EXPECT_TRUE(e == "No fill." || e == "Timeout.") << e;
  EXPECT_NE(std::count(t.events.begin(), t.events.end(), "No fill."), 0);
  EXPECT_NE(std::count(t.events.begin(), t.events.end(), "Timeout."), 0);

  AdnetHost u;  // fill 1, yet no unit id
  auto ad = AdmobOf(u.sim).MakeInterstitial("");
  ad->OnAdLoaded = [&] { u.Note("loaded"); };
  ad->OnAdFailedToLoad = [&](const std::string& why) { u.Note(why); };
  ad->LoadAd({});
  u.host.RunSeconds(0.3);
  EXPECT_EQ(u.events, std::vector<std::string>{"Ad unit id is empty."});
}

TEST(SimAdmob, TheFillRateDecidesHowManyLoadsSucceed) {
  AdNetworkSettings s = QuickSettings();
  s.networks["admob"].rewarded.fillRate = 0.7;
  AdnetHost t(s);
  auto ad = AdmobOf(t.sim).MakeRewarded("unit-v");
  int loaded = 0, failed = 0;
  ad->OnAdLoaded = [&] { ++loaded; };
  ad->OnAdFailedToLoad = [&](const std::string&) { ++failed; };
  for (int i = 0; i < 400; ++i) {
    ad->LoadAd({});
    t.host.RunSeconds(0.25);
  }
  EXPECT_EQ(loaded + failed, 400);
  EXPECT_GT(loaded, 240);  // 280 expected
  EXPECT_LT(loaded, 320);
}

TEST(SimAdmob, TheSameSeedGivesTheSameAnswers) {
  auto run = [](uint64_t seed) {
    AdNetworkSettings s = QuickSettings();
    s.networks["admob"].interstitial.fillRate = 0.5;
    s.networks["admob"].interstitial.latencyMax = 2;
    AdnetHost t(s, seed);
    auto ad = AdmobOf(t.sim).MakeInterstitial("unit-f");
    std::string trace;
    ad->OnAdLoaded = [&] { trace += "L" + std::to_string(t.host.runtime().clock().frameCount()); };
    ad->OnAdFailedToLoad = [&](const std::string&) {
      trace += "F" + std::to_string(t.host.runtime().clock().frameCount());
    };
    for (int i = 0; i < 12; ++i) {
      ad->LoadAd({});
      t.host.RunSeconds(2.1);
    }
    return trace;
  };
  EXPECT_EQ(run(11), run(11));
  EXPECT_NE(run(11), run(12));
}

TEST(SimAdmob, RequestsAreRecordedWithTheirExtrasAndTestDevicesAreReplaced) {
  AdnetHost t;
  auto ad = AdmobOf(t.sim).MakeInterstitial("unit-f");
  Admob::Request npa;
  npa.extras["npa"] = "1";
  ad->LoadAd(npa);
  ad->LoadAd({});
  ASSERT_EQ(t.sim.loads().size(), 2u);
  EXPECT_EQ(t.sim.loads()[0].network, "admob");
  EXPECT_EQ(t.sim.loads()[0].format, "interstitial");
  EXPECT_EQ(t.sim.loads()[0].unitId, "unit-f");
  EXPECT_EQ(t.sim.loads()[0].extras, npa.extras);
  EXPECT_TRUE(t.sim.loads()[1].extras.empty());

  AdmobOf(t.sim).SetTestDeviceIds({"dev-1", "dev-2"});
  AdmobOf(t.sim).SetTestDeviceIds({"dev-3"});
  EXPECT_EQ(t.sim.testDevices("admob"), std::vector<std::string>{"dev-3"});
}

TEST(SimAdmob, AnInterstitialOpensOverEverythingAndClosesOnlyWhenItsButtonIsUp) {
  AdNetworkSettings s = QuickSettings();
  s.networks["admob"].interstitial.countdownSeconds = s.networks["admob"].interstitial.closeAfterSeconds = 5;
  s.networks["admob"].interstitial.paidMinMicros = 5000;
  s.networks["admob"].interstitial.paidMaxMicros = 6000;
  s.networks["admob"].interstitial.paidCurrency = "EUR";
  AdnetHost t(s);
  auto ad = AdmobOf(t.sim).MakeInterstitial("unit-f");
  ad->OnAdOpening = [&] { t.Note("opening"); };
  ad->OnAdClosed = [&] { t.Note("closed"); };
  ad->OnAdPaid = [&](const Admob::AdValue& v) {
    EXPECT_GE(v.valueMicros, 5000);
    EXPECT_LE(v.valueMicros, 6000);
    EXPECT_EQ(v.currencyCode, "EUR");
    t.Note("paid");
  };
  ad->Show();  // not loaded: nothing
  t.host.RunFrames(2);
  EXPECT_FALSE(t.sim.IsFullScreenShowing());
  EXPECT_TRUE(t.events.empty());

  ad->LoadAd({});
  t.host.RunSeconds(0.3);
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  t.host.RunFrames(1);
  EXPECT_EQ(t.events, (std::vector<std::string>{"opening", "paid"}));
  Node* view = t.host.Find("AdFullScreen");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Find("Header/Badge/Label")->text->text, "TEST AD");
  EXPECT_EQ(view->Find("Header/Network")->text->text, "First Network");
  EXPECT_EQ(view->Find("Header/Format")->text->text, "Interstitial");
  EXPECT_EQ(view->Find("Countdown")->text->text, "Ad ends in 5 s");
  EXPECT_FALSE(view->Find("BtnClose")->activeSelf());
  EXPECT_FALSE(t.host.Click("AdFullScreen/BtnClose"));
  EXPECT_FALSE(t.sim.PressClose());

  t.host.RunSeconds(5);
  EXPECT_TRUE(view->Find("BtnClose")->activeSelf());
  EXPECT_EQ(view->Find("Countdown")->text->text, "");
  EXPECT_TRUE(t.host.Click("AdFullScreen/BtnClose"));
  t.host.RunFrames(2);
  EXPECT_EQ(t.events, (std::vector<std::string>{"opening", "paid", "closed"}));
  EXPECT_FALSE(t.sim.IsFullScreenShowing());
  EXPECT_EQ(t.host.Find("AdFullScreen"), nullptr);
}

// How a rewarded video that is closed reports, by the configured order and by whether its countdown ran.
TEST(SimAdmob, RewardAndCloseArriveInTheDrawnOrderAndOnlyForAFinishedVideo) {
  struct Case {
    double rewardFirst, closeFirst, noReward;
    bool waitForCountdown;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1, 0, 0, true, {"opening", "reward", "closed"}},
      {0, 1, 0, true, {"opening", "closed", "reward"}},
      {0, 0, 1, true, {"opening", "closed"}},
      {1, 0, 0, false, {"opening", "closed"}},  // closed early: never a reward
  };
  for (const Case& c : cases) {
    AdNetworkSettings s = QuickSettings();
    s.networks["admob"].rewarded.countdownSeconds = 4;
    s.networks["admob"].rewarded.closeAfterSeconds = 1;
    s.networks["admob"].rewarded.rewardFirstWeight = c.rewardFirst;
    s.networks["admob"].rewarded.closeFirstWeight = c.closeFirst;
    s.networks["admob"].rewarded.noRewardWeight = c.noReward;
    AdnetHost t(s);
    auto ad = AdmobOf(t.sim).MakeRewarded("unit-v");
    ad->OnAdOpening = [&] { t.Note("opening"); };
    ad->OnUserEarnedReward = [&] { t.Note("reward"); };
    ad->OnAdClosed = [&] { t.Note("closed"); };
    ad->LoadAd({});
    t.host.RunSeconds(0.3);
    ad->Show();
    t.host.RunSeconds(c.waitForCountdown ? 4.1 : 1.5);
    Node* countdown = t.host.Find("AdFullScreen/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text->text, c.waitForCountdown ? "Reward earned" : "Reward in 3 s");
    ASSERT_TRUE(t.sim.PressClose());
    t.host.RunSeconds(1);
    EXPECT_EQ(t.events, c.expected) << c.rewardFirst << c.closeFirst << c.noReward << c.waitForCountdown;
  }
}

TEST(SimAdmob, ADroppedRewardedObjectStillReportsTheEndOfItsShowButADestroyedInterstitialDoesNot) {
  AdNetworkSettings s = QuickSettings();
  s.networks["admob"].rewarded.countdownSeconds = s.networks["admob"].rewarded.closeAfterSeconds = 1;
  s.networks["admob"].rewarded.rewardFirstWeight = s.networks["admob"].rewarded.noRewardWeight =
      0;  // close, then the reward
  AdnetHost t(s);
  auto video = AdmobOf(t.sim).MakeRewarded("unit-v");
  video->OnAdClosed = [&] {
    t.Note("closed");
    video = AdmobOf(t.sim).MakeRewarded("unit-v");  // what an adapter does at the close
  };
  video->OnUserEarnedReward = [&] { t.Note("late reward"); };
  video->LoadAd({});
  t.host.RunSeconds(0.3);
  video->Show();
  t.host.RunSeconds(1.1);
  ASSERT_TRUE(t.sim.PressClose());
  t.host.RunSeconds(1);
  EXPECT_EQ(t.events, (std::vector<std::string>{"closed", "late reward"}));

  t.events.clear();
  auto ad = AdmobOf(t.sim).MakeInterstitial("unit-f");
  ad->OnAdLoaded = [&] { t.Note("loaded"); };
  ad->OnAdOpening = [&] { t.Note("opening"); };
  ad->LoadAd({});
  ad->Destroy();
  t.host.RunSeconds(0.5);
  EXPECT_TRUE(t.events.empty());
  EXPECT_FALSE(ad->IsLoaded());
}

TEST(SimAdmob, ABannerStripSitsAtItsPositionHiddenUntilShownAndGoesWhenDestroyed) {
  for (auto position : {Admob::Position::top, Admob::Position::bottom}) {
    AdnetHost t;
    auto banner = AdmobOf(t.sim).MakeBannerView("unit-b", position);
    int paid = 0;
    banner->OnAdPaid = [&](const Admob::AdValue&) { ++paid; };
    banner->Show();  // not loaded yet
    EXPECT_EQ(t.host.Find("AdBanner"), nullptr);
    banner->LoadAd({});
    t.host.RunSeconds(0.3);
    banner->Show();
    Node* strip = t.host.Find("AdBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeSelf());
    const float y = position == Admob::Position::top ? 1.0f : 0.0f;
    EXPECT_EQ(strip->rect.anchorMin.y, y);
    EXPECT_EQ(strip->rect.pivot.y, y);
    EXPECT_EQ(strip->rect.sizeDelta.y, 110);
    EXPECT_EQ(strip->Find("Network")->text->text, "First Network");
    banner->Hide();
    EXPECT_FALSE(strip->activeSelf());
    banner->Show();
    t.host.RunFrames(1);
    EXPECT_EQ(paid, 1);  // one per loaded banner
    banner->Destroy();
    t.host.RunFrames(1);
    EXPECT_EQ(t.host.Find("AdBanner"), nullptr);
  }
}

}  // namespace
}  // namespace engine::adnet
