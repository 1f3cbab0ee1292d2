// One back press goes to the top layer of everything on screen (the game's canvas, the services' canvas
// over it and a network's full-screen ad over both) and closes at most that one: the dialogs under it,
// even a screen that would close on its own back key, stay as they are.
#include <functional>
#include <memory>

#include "app/gameservices/GameServices.h"
#include "engine/adnet/AdNetworkAdmob.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/port/ServicesPort.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UITipDailyNoPlay.h"
#include "game/screens/UITipVideoUnavailable.h"
#include "services/ads/AdSdk.h"
#include "services/ads/NetworkAdapters.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/UIQuitWindow.h"
#include "tests/game/ScreensFixture.h"

namespace {

class BackKeyLayers : public ScreensFixture {
 protected:
  // The Daily screen from the home screen's button, past the day's login gift.
  void OpenDaily() {
    PastLoginGift();
    Click("Canvas/UIHome/BtnDaily");
    host.RunSeconds(0.8);
    ASSERT_TRUE(control->uiDailyChallenge->IsShow());
  }
};

TEST_F(BackKeyLayers, ABackPressOnATipOverTheDailyScreenClosesTheTipOnly) {
  const struct {
    const char* tip;
    std::function<void(UIControl&)> show;
  } cases[] = {
      {"UITipVideoUnavailable", [](UIControl& c) { c.ShowTipVideoUnavailable(); }},
      {"UITipVideoOpen", [](UIControl& c) { c.ShowTipVideoOpen(); }},
  };
  for (const auto& c : cases) {
    OpenDaily();
    c.show(*control);
    host.RunSeconds(0.8);
    ASSERT_TRUE(Shown(std::string("Canvas/") + c.tip)) << c.tip;
    host.PressBack();
    host.RunSeconds(0.8);
    EXPECT_FALSE(Shown(std::string("Canvas/") + c.tip)) << c.tip;
    EXPECT_TRUE(control->uiDailyChallenge->IsShow()) << c.tip << ": the screen under the tip closed too";
    // The next press is the screen's own: back to the home screen.
    host.PressBack();
    host.RunSeconds(0.8);
    EXPECT_FALSE(control->uiDailyChallenge->IsShow()) << c.tip;
    EXPECT_TRUE(control->uihome->IsShow()) << c.tip;
    // The second return home of the day brings the Daily reminder over the home screen: it is the top
    // layer now, and the press closes it alone.
    host.RunSeconds(1.5);
    if (control->uiTipDailyNoPlay) {
      host.PressBack();
      host.RunSeconds(0.8);
      EXPECT_FALSE(control->uiTipDailyNoPlay) << c.tip;
      EXPECT_TRUE(control->uihome->IsShow()) << c.tip;
    }
  }
}

TEST_F(BackKeyLayers, ABackPressOnTheRatePromptAfterAWinStillEndsOnTheScoreDialog) {
  services.calls.IsShowRate = [] { return true; };
  OpenLevel(1, 1);
  PlayToWin();
  ASSERT_TRUE(host.RunUntil([&] { return control->uiTipRate->IsShow(); }, 300));
  host.RunSeconds(0.5);
  host.PressBack();
  host.RunSeconds(1.5);
  EXPECT_FALSE(control->uiTipRate->IsShow());
  EXPECT_TRUE(control->uitipscore->IsShow()) << "the win ended without its score dialog";
  EXPECT_TRUE(game->IsShow());
}

// The services package's dialogs on their own canvas over the game's, as the ads' bootstrap makes it.
class BackKeyOverServices : public BackKeyLayers {
 protected:
  BackKeyOverServices() {
    app::ConnectGameServices(host.scene().FindRoot("Canvas"));
    adCanvas = host.scene().CreateRoot("AdCanvas");
    host.runtime().scenes().DontDestroyOnLoad(adCanvas);
    VantorSDK::AdSdk::Instance()->InitWidgets(adCanvas);
  }
  ~BackKeyOverServices() override { ServicesPort::Install(nullptr); }
  int QuitWindows(bool includeHidden) {
    std::vector<VantorSDK::UIQuitWindow*> windows;
    adCanvas->GetComponentsInChildren<VantorSDK::UIQuitWindow>(windows, includeHidden);
    return static_cast<int>(windows.size());
  }
  engine::Node* adCanvas = nullptr;
};

TEST_F(BackKeyOverServices, TheConsentDialogTakesTheBackPressAndTheDailyRewardUnderItStays) {
  host.RunSeconds(1);
  ASSERT_TRUE(control->uiTipDailyLogin->IsShow());
  auto* consent =
      VantorSDK::UIDialog::Create<VantorSDK::UIGDPRConfirmDialog>(adCanvas, "UIGDPRConfirmDialog");
  ASSERT_NE(consent, nullptr);
  consent->Show();
  host.RunFrames(2);
  host.PressBack();
  host.RunSeconds(1);
  // The consent needs an answer: the press changes nothing, above or below.
  EXPECT_TRUE(consent->GetDialogActiveSelf());
  EXPECT_TRUE(control->uiTipDailyLogin->IsShow()) << "the back press reached the dialog under the consent";
}

TEST_F(BackKeyOverServices, TheQuitWindowOverAnOpenDialogClosesAloneOnTheBackPress) {
  PastLoginGift();
  control->ShowOption();
  host.RunSeconds(0.8);
  ASSERT_TRUE(control->uioption->IsShow());
  ServicesPort::Get().ShowQuit();
  host.RunFrames(2);
  ASSERT_EQ(QuitWindows(false), 1);
  host.PressBack();
  host.RunSeconds(0.8);
  EXPECT_EQ(QuitWindows(false), 0) << "the quit window on top did not take the press";
  EXPECT_TRUE(control->uioption->IsShow()) << "the press closed the options under the quit window";
}

TEST_F(BackKeyOverServices, ShowingAndCancellingTheQuitWindowReusesOneWindow) {
  PastLoginGift();
  for (int round = 0; round < 5; ++round) {
    ServicesPort::Get().ShowQuit();
    host.RunFrames(2);
    ASSERT_EQ(QuitWindows(false), 1) << round;
    host.Click("AdCanvas/UIQuitWindow/Panel/BtnCancel");
    host.RunFrames(2);
    ASSERT_EQ(QuitWindows(false), 0) << round;
  }
  EXPECT_EQ(QuitWindows(true), 1) << "every show made another quit window";
}

// A network's full-screen ad over the game: the press is the ad's, which ignores it until its close
// button is up and then closes; the screen under it never sees it.
TEST_F(BackKeyLayers, AFullScreenAdTakesTheBackPressAndClosesOnlyOnceItMay) {
  engine::adnet::AdNetworkSettings s = VantorSDK::DefaultNetworkSettings();
  s.networks["admob"].rewarded.fillRate = 1;
  s.networks["admob"].rewarded.latencyMin = s.networks["admob"].rewarded.latencyMax = 0.1;
  s.networks["admob"].rewarded.countdownSeconds = 15;
  s.networks["admob"].rewarded.closeAfterSeconds = 15;
  s.networks["admob"].initLatencyMin = s.networks["admob"].initLatencyMax = 0.1;
  engine::Random random(7);
  engine::adnet::AdSimulator sim(host.runtime(), random, VantorSDK::SimulatedNetworks(), s);
  OpenDaily();
  bool closed = false;
  auto video = sim.sdk<engine::adnet::AdNetworkAdmob>("admob")->MakeRewarded("v");
  video->OnAdClosed = [&] { closed = true; };
  video->LoadAd({});
  host.RunSeconds(0.5);
  video->Show();
  host.RunSeconds(1);
  ASSERT_TRUE(sim.IsFullScreenShowing());
  host.PressBack();
  host.RunSeconds(1);
  EXPECT_TRUE(sim.IsFullScreenShowing()) << "the ad closed before its close button was up";
  EXPECT_TRUE(control->uiDailyChallenge->IsShow()) << "the back press reached the screen under the ad";
  host.RunSeconds(14);
  host.PressBack();
  host.RunSeconds(0.5);
  EXPECT_FALSE(sim.IsFullScreenShowing());
  EXPECT_TRUE(closed);
  EXPECT_TRUE(control->uiDailyChallenge->IsShow());
}

}  // namespace
