// The services start sequence against a gate on 127.0.0.1: the canvas kept across scene changes, the build
// settings read, one gate request, the mediation core started only by a clearing answer, and the consent
// dialog shown when the answer arrives (never before it, at most once).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PlatformInfo.h"
#include "services/ads/AdLogicManager.h"
#include "services/ads/AdSdk.h"
#include "services/ads/DataGDPRConfirm.h"
#include "services/ads/GDPRConfirm.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/WatchDog.h"
#include "services/core/AssetDownloader.h"
#include "services/core/GameSaveData.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"
#include "tools/services_server/ServicesServer.h"

using services_test::RunUntilReal;
using testing_support::TestHost;
using VantorSDK::AdLogicManager;
using VantorSDK::AdSdk;
using VantorSDK::WatchDog;

namespace {

// A local ServicesServer plays the gate: its answer is set, WatchDog is pointed at it, and InitAds
// starts the sequence. The answer travels over real sockets, so the tests run frames until
// WatchDog reports isInit or the downloader is idle. Then is_hit 1 keeps the ads off, and either
// flag set to 1 brings up the consent dialog unless an earlier run has shown it. The endpoint is
// shared by the whole process, so it must be set before InitAds and is taken back when the gate
// object goes.
struct GateOnLoopback {
  GateOnLoopback(const std::string& answer, int status = 200) {
    // The answer is in place before the endpoint is made known, so the first request already gets
    // it.
    server.SetGateAnswer(answer, status);
    EXPECT_TRUE(server.ok()) << server.error();
    WatchDog::SetDefaultEndpoint(server.GateEndpoint());
  }
  ~GateOnLoopback() { WatchDog::SetDefaultEndpoint(""); }
  tools::ServicesServer server;
};

bool DownloaderIdle() {
  VantorSDK::AssetDownloader* d = VantorSDK::AssetDownloader::Instance();
  // A request that waits in the queue while none is running still counts as work left.
  return !d->isRunning() && d->QueuedCount() == 0;
}

// A count rather than a lookup, so that a second dialog shows up as well as a missing one.
size_t ConsentDialogs(TestHost& host) {
  return host.runtime().scenes().FindObjectsOfType<VantorSDK::UIGDPRConfirmDialog>().size();
}

TEST(AdLogicManager, InitAdsKeepsTheCanvasReadsTheSettingsAndAsksTheGateOnce) {
  TestHost host;
  GateOnLoopback gate(R"({"is_hit":0,"is_teu":0})");
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  AdLogicManager::Instance()->InitAds(canvas);
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdLogicManager InitAds"), 1);
  EXPECT_EQ(host.CountLog("[VantorSDK]:VantorSDK Version:1.3.0"), 1);
  EXPECT_EQ(AdSdk::Instance()->canvasGo.get(), canvas);
  EXPECT_FALSE(AdSdk::Instance()->isAdInited) << "the core waits for the gate";
  ASSERT_TRUE(RunUntilReal(host, [] { return WatchDog::Instance()->isInit(); }));
  EXPECT_TRUE(AdSdk::Instance()->isAdInited);
  EXPECT_EQ(gate.server.RequestCount(WatchDog::kGatePath), 1);
  EXPECT_EQ(ConsentDialogs(host), 0u) << "no consent rules for this device";

  // Main creates only MainRoot, so a Canvas found after the load must have been carried over;
  // comparing the pointer rules out a rebuilt one.
  host.runtime().scenes().Register("Main", [](engine::Scene& scene) { scene.CreateRoot("MainRoot"); });
  ASSERT_TRUE(host.runtime().scenes().LoadScene("Main"));
  host.RunFrames(2);
  ASSERT_NE(host.Find("MainRoot"), nullptr);
  EXPECT_EQ(host.Find("Canvas"), canvas) << "the canvas survives the scene change";
}

TEST(AdLogicManager, OffThePhonePlatformsTheClearedCoreStartsWithoutAConfiguration) {
  TestHost host;
  // The platform is set before InitAds so that the start sequence runs as it would in the editor.
  engine::PlatformInfo::SetKind(engine::PlatformKind::editor);
  GateOnLoopback gate(R"({"is_hit":0,"is_teu":0})");
  AdLogicManager::Instance()->InitAds(host.scene().CreateRoot("Canvas"));
  ASSERT_TRUE(RunUntilReal(host, [] { return WatchDog::Instance()->isInit(); }));
  // Another second of frames gives a late configuration the chance to arrive; adConfig must still
  // be null after it.
  host.RunSeconds(1.0);
  AdSdk* sdk = AdSdk::Instance();
  EXPECT_TRUE(sdk->isAdInited);
  EXPECT_FALSE(sdk->adConfig);
  EXPECT_FALSE(sdk->canWatchVideo());
  sdk->ShowInterstitial();
  EXPECT_EQ(host.CountLog("[VantorSDK]:AdSdk IsAdConfInited false"), 1);
}

TEST(AdLogicManager, WithoutAReadableGateAnswerNeitherAdsNorTheConsentDialogStart) {
  struct Case {
    const char* body;
    int status;
  };
  // The first body is not JSON. The second would be a usable answer, but status 500 makes it count
  // as none, so its is_teu 1 brings no dialog.
  for (const Case& c : {Case{"<html>maintenance</html>", 200}, Case{R"({"is_hit":0,"is_teu":1})", 500}}) {
    SCOPED_TRACE(c.body);
    TestHost host;
    GateOnLoopback gate(c.body, c.status);
    engine::Node* canvas = host.scene().CreateRoot("Canvas");
    AdLogicManager::Instance()->InitAds(canvas);
    // isInit stays false here and can't end the wait, so it ends when the downloader has no work
    // left, with 30 seconds allowed instead of the default 10.
    ASSERT_TRUE(RunUntilReal(
        host, [] { return DownloaderIdle(); }, 30));
    host.RunFrames(10);
    // Even a direct request shows no dialog while there is no gate answer.
    AdLogicManager::Instance()->ShowGDPRDialog(nullptr);
    EXPECT_FALSE(WatchDog::Instance()->isInit());
    EXPECT_FALSE(AdSdk::Instance()->isAdInited);
    EXPECT_EQ(ConsentDialogs(host), 0u);
  }
}

TEST(AdLogicManager, TheConsentDialogComesWithTheGateAnswerWhenItApplies) {
  struct Case {
    const char* answer;
    bool storedFirstShow;
    size_t dialogs;
    bool adsStart;
  };
  const Case cases[] = {
      {R"({"is_hit":0,"is_teu":1})", true, 1, true},   // consent rules: asked, ads start after the answer
      {R"({"is_hit":1,"is_teu":0})", true, 1, false},  // blocked device: asked, no ads
      {R"({"is_hit":0,"is_teu":0})", true, 0, true},   // no rules: not asked
      {R"({"is_hit":0,"is_teu":1})", false, 0, true},  // asked in an earlier run
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.storedFirstShow ? "" : " (asked before)"));
    TestHost host;
    GateOnLoopback gate(c.answer);
    // The record is saved before InitAds so that the start sequence finds it and takes this for a
    // later run. The other rows save nothing and count as the first run.
    if (!c.storedFirstShow) {
      VantorSDK::GameSaveData::Instance()->Save(VantorSDK::DataGDPRConfirm::GDPRConfirmName,
                                                VantorSDK::GDPRConfirm{false, true});
    }
    engine::Node* canvas = host.scene().CreateRoot("Canvas");
    AdLogicManager::Instance()->InitAds(canvas);
    // The bootstrap's own request at its scene start comes while the gate request is in flight.
    AdLogicManager::Instance()->ShowGDPRDialog(nullptr);
    EXPECT_EQ(ConsentDialogs(host), 0u);
    ASSERT_TRUE(RunUntilReal(host, [] { return WatchDog::Instance()->isInit(); }));
    // One frame after the answer the dialog is there without another ShowGDPRDialog call, so the
    // early request above needs no repeating by the caller.
    host.RunFrames(1);
    EXPECT_EQ(ConsentDialogs(host), c.dialogs);
    if (c.dialogs) {
      engine::Node* dialog = host.Find("Canvas/UIGDPRConfirmDialog");
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(dialog->activeSelf());
      EXPECT_EQ(AdSdk::Instance()->consentDialog.get(),
                dialog->GetComponent<VantorSDK::UIGDPRConfirmDialog>());
    }
    // Asking again once it has been shown makes no second one.
    AdLogicManager::Instance()->ShowGDPRDialog(nullptr);
    EXPECT_EQ(ConsentDialogs(host), c.dialogs);
    // Dialog and ads are decided separately: the blocked device gets the dialog but no ads. No
    // button is pressed in this test, so in the first row the core is initialised while the dialog
    // is still unanswered.
    EXPECT_EQ(AdSdk::Instance()->isAdInited, c.adsStart);
  }
}

}  // namespace
