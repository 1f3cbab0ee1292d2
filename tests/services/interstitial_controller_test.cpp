/*
 * Runs the wait for an interstitial on a simulated clock and checks how it can end: refusal, guard
 * timeout, closed ad or return from the background. The fixture starts with the gate closed;
 * OpenAds opens it and installs a configuration and a counting adapter, so it must come before
 * Start. Start hands the flow to the scheduler, and the finish callback and the cancel message
 * feed two counters. The controller is a shared instance, initialised on each test's canvas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/ads/AdSdk.h"
#include "services/ads/InterstitalController.h"
#include "services/ads/WatchDog.h"
#include "services/core/PubSub.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::AdSdk;
using VantorSDK::InterstitalController;
using VantorSDK::PubSub;

namespace {

struct InterstitialTest : ::testing::Test {
  void SetUp() override {
    canvas = host.scene().CreateRoot("Canvas");
    controller = InterstitalController::Instance();
    controller->Init(canvas);
    PubSub::AddListener(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT, [this] { ++cancels; });
  }
  // The gate open, a configuration with interstitials on every request, and one loaded adapter.
  void OpenAds(const std::string& loading) {
    VantorSDK::WatchDog::Instance()->ForceSetNoDog();
    AdSdk* sdk = AdSdk::Instance();
    sdk->adConfig = services_test::MakeConfig({{"app_opts", "ad_loading=" + loading}});
    sdk->adConfig->showInterstitial = true;
    // With 1 the first request already passes the pacing; the pacing test raises it to 3, and the
    // first request is then refused.
    sdk->adConfig->showInterval = 1;
    adapter = std::make_shared<services_test::CountingAdapter>();
    adapter->priorityInterstitial = 1;
    sdk->SetAdList(adapter);
  }
  void Start() {
    // The first step runs inside this call, which is why a refusal can be checked right after
    // Start, without a frame.
    host.runtime().scheduler().Run(controller->WaitForInterstitial([this] { ++finished; }));
  }
  bool OverlayShown() { return controller->uiLoadingAds && controller->uiLoadingAds->GetDialogActiveSelf(); }
  size_t Guards() { return host.runtime().scheduler().CountTagged(InterstitalController::kGuardTag); }

  TestHost host;
  engine::Node* canvas = nullptr;
  InterstitalController* controller = nullptr;
  std::shared_ptr<services_test::CountingAdapter> adapter;
  int finished = 0;
  int cancels = 0;
};

TEST_F(InterstitialTest, InitMakesTheHiddenOverlayOnce) {
  ASSERT_TRUE(controller->uiLoadingAds);
  EXPECT_EQ(controller->uiLoadingAds->node()->parent(), canvas);
  EXPECT_FALSE(OverlayShown());
  // A second Init on the same canvas must keep the overlay it finds. The search below passes true
  // because the overlay is hidden.
  controller->Init(canvas);
  std::vector<VantorSDK::UIDialog*> overlays;
  canvas->GetComponentsInChildren(overlays, true);
  EXPECT_EQ(overlays.size(), 1u);
}

TEST_F(InterstitialTest, ARefusalByTheCoreEndsTheMomentAtOnce) {
  Start();  // the gate is closed: the core refuses
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(controller->times, 1);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(cancels, 2);  // the core's own cancel and the flow's
  EXPECT_EQ(host.CountLog("[VantorSDK]:request interstitial times 1"), 1);
  host.RunFrames(2);
  EXPECT_TRUE(InterstitalController::isFinished);
  EXPECT_EQ(Guards(), 0u);
  // The request counter goes on from the earlier moment, while the finish callback runs once for
  // each.
  Start();
  EXPECT_EQ(controller->times, 2);
  EXPECT_EQ(finished, 2);
}

TEST_F(InterstitialTest, APacingRefusalSendsOnlyTheFlowsCancel) {
  OpenAds("1");
  AdSdk::Instance()->adConfig->showInterval = 3;
  Start();
  EXPECT_EQ(finished, 1);
  // One cancel instead of two tells this refusal from the closed gate, where the core sends its
  // own as well.
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(host.CountLog("AdSdk times not match"), 1);
}

TEST_F(InterstitialTest, TheGuardEndsAHangingRequestAfterFiveSeconds) {
  OpenAds("1");
  Start();
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(Guards(), 1u);
  // The loading time is 1 s, so at 1.2 s the adapter has been asked and the guard is still
  // waiting.
  host.RunSeconds(1.2);
  EXPECT_EQ(adapter->interstitialShows, 1);  // asked at 1 s; the ad never opens
  host.RunSeconds(3.6);                      // 4.8 s
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(OverlayShown());
  // 1.2 + 3.6 + 0.4 = 5.2 s, just past the guard; the next 0.15 s lets the waiting flow notice and
  // finish.
  host.RunSeconds(0.4);  // past 5 s
  host.RunSeconds(0.15);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Guards(), 0u);
}

TEST_F(InterstitialTest, AClosedAdEndsTheMomentAndStopsTheGuard) {
  OpenAds("0");
  Start();
  host.RunFrames(2);
  EXPECT_EQ(adapter->interstitialShows, 1);  // asked in the same step that showed the overlay
  // The types are spelled out because adapter.get() would otherwise be deduced as the derived
  // adapter's pointer, not the AdBase pointer used for this message.
  PubSub::Broadcast<VantorSDK::AdBase*, VantorSDK::AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT, adapter.get(),
                                                                    VantorSDK::AdBase::ad_closed);
  EXPECT_FALSE(OverlayShown());
  host.RunSeconds(0.2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Guards(), 0u);
  // A shown and closed ad is no cancel, so this counter separates success from the other endings.
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdSdk AdEvent ad_closed"), 1);
}

TEST_F(InterstitialTest, ALoadingTimeLongerThanTheGuardNeverAsksAfterTheMomentEnded) {
  OpenAds("7");
  Start();
  host.RunSeconds(5.3);
  EXPECT_EQ(finished, 1);
  // 5.3 + 3.0 = 8.3 s. The delayed ask does wake at 7 s, but finds the moment over and logs that
  // it skips.
  host.RunSeconds(3.0);  // past the 7 s ask
  EXPECT_EQ(adapter->interstitialShows, 0);
  EXPECT_EQ(host.CountLog("show smart interstitial skipped"), 1);
  EXPECT_EQ(host.CountLog("AdSdk ShowSmartInterstitial"), 0);
}

TEST_F(InterstitialTest, ReturningFromTheBackgroundEndsTheMomentWithoutAnAd) {
  OpenAds("2");
  Start();
  host.RunSeconds(0.5);
  // Pausing and resuming with no frame between them is enough to end the moment.
  host.runtime().SetPaused(true);
  host.runtime().SetPaused(false);
  host.RunSeconds(0.3);
  EXPECT_EQ(finished, 1);
  // 0.5 + 0.3 + 2.0 = 2.8 s, past the ask that was due at 2 s.
  host.RunSeconds(2.0);  // the delayed ask belongs to a moment that is over
  EXPECT_EQ(adapter->interstitialShows, 0);
}

}  // namespace
