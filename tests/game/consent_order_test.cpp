// One dialog at a time on a first run where the consent rules apply: the gate's answer arrives while
// the day's login gift is open, and the consent dialog waits for the gift to close before it shows.
#include "app/gameservices/GameServices.h"
#include "engine/scene/Scene.h"
#include "game/port/ServicesPort.h"
#include "services/ads/AdLogicManager.h"
#include "services/ads/AdSdk.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/WatchDog.h"
#include "tests/game/ScreensFixture.h"
#include "tests/services/ServicesTestSupport.h"
#include "tools/services_server/ServicesServer.h"

namespace {

class ConsentOrder : public ScreensFixture {
 protected:
  ConsentOrder() {
    server.SetGateAnswer(R"({"is_hit":0,"is_teu":1})", 200);
    VantorSDK::WatchDog::SetDefaultEndpoint(server.GateEndpoint());
    app::ConnectGameServices(host.scene().FindRoot("Canvas"));
  }
  ~ConsentOrder() override {
    VantorSDK::WatchDog::SetDefaultEndpoint("");
    ServicesPort::Install(nullptr);
  }
  int ConsentsShown() {
    int shown = 0;
    for (auto* d : host.runtime().scenes().FindObjectsOfType<VantorSDK::UIGDPRConfirmDialog>())
      shown += d->GetDialogActiveSelf();
    return shown;
  }
  tools::ServicesServer server;
};

TEST_F(ConsentOrder, TheConsentDialogWaitsForTheLoginGiftToClose) {
  ASSERT_TRUE(server.ok()) << server.error();
  host.RunSeconds(1);
  ASSERT_TRUE(control->uiTipDailyLogin->IsShow());
  engine::Node* adCanvas = host.scene().CreateRoot("AdCanvas");
  VantorSDK::AdLogicManager::Instance()->InitAds(adCanvas);
  ASSERT_TRUE(services_test::RunUntilReal(host, [] { return VantorSDK::WatchDog::Instance()->isInit(); }));
  ASSERT_TRUE(VantorSDK::WatchDog::Instance()->isTeu());
  host.RunSeconds(1);
  EXPECT_EQ(ConsentsShown(), 0) << "the consent opened over the login gift";
  EXPECT_TRUE(control->uiTipDailyLogin->IsShow());
  Click("Canvas/UITipDailyLogin/Panel/BtnOk");
  host.RunSeconds(1);
  EXPECT_FALSE(control->uiTipDailyLogin->IsShow());
  EXPECT_EQ(ConsentsShown(), 1) << "the consent never came after the gift closed";
}

}  // namespace
