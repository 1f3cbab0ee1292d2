#include <gtest/gtest.h>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Node.h"
#include "tests/engine/adnet_support.h"

namespace engine::adnet {
namespace {

TEST(AdScreens, OnlyOneFullScreenAdAtATimeAndItsInstallLinkGoesThroughTheLinkOpener) {
  std::vector<std::vector<std::string>> launches;
  LinkOpener::SetOpenDisabled(false);
  LinkOpener::SetLauncher([&](const std::vector<std::string>& argv) {
    launches.push_back(argv);
    return true;
  });
  AdnetHost t;
  auto a = AdmobOf(t.sim).MakeInterstitial("f1");
  auto b = FacebookOf(t.sim).MakeInterstitial("f2");
  int clicks = 0;
  b->DidClick = [&] { ++clicks; };
  a->LoadAd({});
  b->Load();
  t.host.RunSeconds(0.3);
  b->Show();
  a->Show();  // another is up: refused, and the first stays loaded
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_EQ(t.host.Find("AdFullScreen/Header/Network")->text->text, "Second Network");
  EXPECT_TRUE(t.host.Click("AdFullScreen/Card/BtnInstall"));
  t.host.RunFrames(1);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_NE(launches[0].back().find("com.mirelo.testadvertiser"), std::string::npos) << launches[0].back();
  EXPECT_TRUE(t.sim.CloseFullScreen());  // a script step closes it whether or not its button is up
  EXPECT_FALSE(t.sim.CloseFullScreen());
  t.host.RunFrames(1);
  EXPECT_EQ(t.host.Find("AdFullScreen"), nullptr);
  LinkOpener::Reset();
}

TEST(AdScreens, InHeadlessRunsAFullScreenAdClosesItselfAfterItsNaturalEnd) {
  AdNetworkSettings s = QuickSettings();
  s.networks["admob"].rewarded.countdownSeconds = 6;
  s.networks["admob"].rewarded.closeAfterSeconds = 2;
  s.networks["admob"].rewarded.closeFirstWeight = s.networks["admob"].rewarded.noRewardWeight = 0;
  s.headlessCloseSeconds = 1;
  AdnetHost t(s);
  t.sim.SetSelfClosing(true);
  auto video = AdmobOf(t.sim).MakeRewarded("v");
  video->OnUserEarnedReward = [&] { t.Note("reward"); };
  video->OnAdClosed = [&] { t.Note("closed"); };
  video->LoadAd({});
  t.host.RunSeconds(0.3);
  video->Show();
  t.host.RunSeconds(6.8);
  EXPECT_TRUE(t.sim.IsFullScreenShowing());
  t.host.RunSeconds(0.4);
  EXPECT_FALSE(t.sim.IsFullScreenShowing());
  t.host.RunFrames(1);
  EXPECT_EQ(t.events, (std::vector<std::string>{"reward", "closed"}));
}

TEST(AdScreens, ASimulatorThatGoesAwayTakesItsViewsAndPendingCallbacksWithIt) {
  testing_support::TestHost host;
  Random random(3);
  int calls = 0;
  {
    AdSimulator sim(host.runtime(), random, TestNetworks(), QuickSettings());
    auto ad = AdmobOf(sim).MakeInterstitial("f");
    ad->OnAdLoaded = [&] { ++calls; };
    ad->LoadAd({});
    host.RunSeconds(0.3);
    ad->Show();
    ad->LoadAd({});
    EXPECT_EQ(sim.pendingCallbacks(), 2u);
    EXPECT_NE(host.Find("AdFullScreen"), nullptr);
  }
  host.RunSeconds(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(host.Find("AdFullScreen"), nullptr);
}

TEST(AdScreens, AFullScreenAdCoversTheBannerWhichComesBackWhenItCloses) {
  AdnetHost t;
  auto banner = AdmobOf(t.sim).MakeBannerView("unit-b", AdNetworkAdmob::Position::bottom);
  banner->LoadAd({});
  t.host.RunSeconds(0.3);
  banner->Show();
  t.host.RunFrames(1);
  ASSERT_NE(t.host.Find("AdBanner"), nullptr);
  ASSERT_TRUE(t.host.Find("AdBanner")->activeInHierarchy());
  ASSERT_GT(PlatformInfo::BannerStrips().bottom, 0);
  auto video = FacebookOf(t.sim).MakeInterstitial("f2");
  video->Load();
  t.host.RunSeconds(0.3);
  video->Show();
  t.host.RunFrames(1);
  ASSERT_TRUE(t.sim.IsFullScreenShowing());
  EXPECT_FALSE(t.host.Find("AdBanner")->activeInHierarchy())
      << "the banner is drawn beside the full-screen ad";
  banner->Show();  // a refresh while the ad is up
  t.host.RunFrames(1);
  EXPECT_FALSE(t.host.Find("AdBanner")->activeInHierarchy()) << "a refreshed banner came over the ad";
  EXPECT_TRUE(t.sim.CloseFullScreen());
  t.host.RunFrames(2);
  EXPECT_TRUE(t.host.Find("AdBanner")->activeInHierarchy()) << "the banner did not come back";
}

}  // namespace
}  // namespace engine::adnet
