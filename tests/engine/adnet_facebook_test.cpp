#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "tests/engine/adnet_support.h"

namespace engine::adnet {
namespace {

using Fb = AdNetworkFacebook;

// The strip is the network's own view over the app: not inside the canvas it was registered with, which
// the app scales to keep clear of it.
TEST(SimFacebook, ABannerViewSitsOverTheAppAtTheRequestedEdgeAndDisposingTakesItAway) {
  AdnetHost t;
  Node* canvas = t.host.scene().CreateRoot("Canvas");
  for (auto position : {Fb::Position::top, Fb::Position::bottom}) {
    auto view = FacebookOf(t.sim).MakeAdView("pl-b", Fb::kBannerHeight);
    view->Register(canvas);
    view->DidLoad = [&] { t.Note("load"); };
    view->Load();
    t.host.RunSeconds(0.3);
    view->Show(position);
    EXPECT_EQ(canvas->Find("AdBanner"), nullptr);
    Node* strip = t.host.runtime().scenes().FindPath("AdBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->parent(), nullptr);
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_EQ(strip->rect.anchorMin.y, position == Fb::Position::top ? 1.0f : 0.0f);
    EXPECT_EQ(strip->rect.sizeDelta.y, 100);  // 50 points on a 360-point wide phone
    EXPECT_EQ(strip->Find("Network")->text->text, "Second Network");
    EXPECT_TRUE(view->IsValid());
    view->Dispose();
    EXPECT_FALSE(view->IsValid());
    t.host.RunFrames(1);
    EXPECT_EQ(t.host.runtime().scenes().FindPath("AdBanner"), nullptr);
  }
  EXPECT_EQ(t.events, (std::vector<std::string>{"load", "load"}));
}

TEST(SimFacebook, ADisposedObjectAnswersNothingAndAnEmptyPlacementFails) {
  AdnetHost t;
  auto ad = FacebookOf(t.sim).MakeInterstitial("pl-f");
  ad->DidLoad = [&] { t.Note("load"); };
  ad->Load();
  ad->Dispose();
  t.host.RunSeconds(0.5);
  EXPECT_TRUE(t.events.empty());
  ad->Show();
  EXPECT_FALSE(t.sim.IsFullScreenShowing());

  auto empty = FacebookOf(t.sim).MakeRewardedVideo("");
  empty->DidFail = [&](const std::string& why) { t.Note(why); };
  empty->Load();
  t.host.RunSeconds(0.5);
  EXPECT_EQ(t.events, std::vector<std::string>{"Placement id is empty."});
}

TEST(SimFacebook, ARewardedVideoLogsItsImpressionCanFetchTheNextWhilePlayingAndCompletesBeforeClosing) {
  AdNetworkSettings s = QuickSettings();
  s.networks["facebook"].rewarded.countdownSeconds = 3;
  s.networks["facebook"].rewarded.closeAfterSeconds = 1;
  s.networks["facebook"].rewarded.closeFirstWeight = s.networks["facebook"].rewarded.noRewardWeight = 0;
  AdnetHost t(s);
  auto video = FacebookOf(t.sim).MakeRewardedVideo("pl-v");
  video->DidLoad = [&] { t.Note("load"); };
  video->WillLogImpression = [&] {
    t.Note("impression");
    video->Load();  // the next one while this one plays
  };
  video->Complete = [&] { t.Note("complete"); };
  video->DidClose = [&] { t.Note("close"); };
  video->Load();
  t.host.RunSeconds(0.3);
  video->Show();
  t.host.RunSeconds(0.5);
  EXPECT_EQ(t.events, (std::vector<std::string>{"load", "impression", "load"}));
  t.host.RunSeconds(3);
  ASSERT_TRUE(t.sim.PressClose());
  t.host.RunFrames(2);
  EXPECT_EQ(t.events, (std::vector<std::string>{"load", "impression", "load", "complete", "close"}));
}

TEST(SimFacebook, TestDevicesAreRegisteredForTheWholeNetworkOnce) {
  AdnetHost t;
  FacebookOf(t.sim).AddTestDevice("dev-a");
  FacebookOf(t.sim).AddTestDevice("dev-b");
  FacebookOf(t.sim).AddTestDevice("dev-a");
  EXPECT_EQ(t.sim.testDevices("facebook"), (std::vector<std::string>{"dev-a", "dev-b"}));
}

}  // namespace
}  // namespace engine::adnet
