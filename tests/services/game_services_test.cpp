// The game reaching the services package while the gate has not cleared the device: every call refuses
// as specified and the flows that wait for ads end at once.
#include <gtest/gtest.h>

#include "app/gameservices/GameServices.h"
#include "game/port/ServicesPort.h"
#include "game/screens/MainScene.h"
#include "services/ads/InterstitalController.h"
#include "tests/support/TestHost.h"

namespace {
class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    BuildMainScene(host.scene());
    app::ConnectGameServices(host.scene().FindRoot("Canvas"));
  }
  void TearDown() override { ServicesPort::Install(nullptr); }
  testing_support::TestHost host;
};
}  // namespace

TEST_F(GameServicesTest, WithTheGateClosedEveryGameCallRefuses) {
  ServicesPort& b = ServicesPort::Get();
  host.ClearLogs();
  EXPECT_FALSE(b.canWatchVideo());
  bool rewarded = false;
  b.ShowRewardedVideo([&] { rewarded = true; });
  b.ShowSwitchMenuVideo();
  b.ShowBanner();
  EXPECT_FALSE(b.IsShowRate());
  host.RunFrames(2);
  EXPECT_FALSE(rewarded);
  EXPECT_GE(host.CountLog("WatchDog is bad state: True"), 3);
}

TEST_F(GameServicesTest, TheInterstitialMomentAfterAWinEndsAtOnce) {
  host.ClearLogs();
  ServicesPort::Get().WaitForInterstitial();
  host.RunFrames(3);
  EXPECT_EQ(host.CountLog("start interstitial"), 1);
  EXPECT_TRUE(VantorSDK::InterstitalController::isFinished);
  EXPECT_EQ(host.runtime().scheduler().CountTagged(VantorSDK::InterstitalController::kGuardTag), 0u);
}

TEST_F(GameServicesTest, QuitShowsThePackagesQuitWindow) {
  ServicesPort::Get().ShowQuit();
  host.RunFrames(2);
  engine::Node* window = host.Find("Canvas/UIQuitWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->activeInHierarchy());
}
