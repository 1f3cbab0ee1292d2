// The mediation core's cross-promotion operations over a served catalogue: `ShowSelfAd` shows the icon's
// app through the "own" adapter (and nothing while the gate is closed, without that app, or over another
// full-screen ad), and `IsShowingQuitDialog` follows the promotion quit dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/ads/AdSdk.h"
#include "services/ads/WatchDog.h"
#include "services/promo/PromoHooks.h"
#include "services/promo/SelfAdIconData.h"
#include "services/promo/SelfAdInterstitial.h"
#include "services/promo/SelfAdQuitDialog.h"
#include "services/promo/SelfAdWrapper.h"
#include "tests/services/promo_support.h"

using promo_test::App;
using VantorSDK::AdBase;
using VantorSDK::AdSdk;
using VantorSDK::SelfAdIconData;

namespace {

struct AdSdkSelfAdTest : promo_test::CatalogueFixture {
  void SetUp() override {
    CatalogueFixture::SetUp();
    canvas = host.scene().CreateRoot("Canvas");
    sdk = AdSdk::Instance();
    VantorSDK::InstallPromo(*sdk);
    sdk->InitWidgets(canvas);
    Pic("a.png");
    Pic("b.png");
    Icon("ia.png");
    Icon("ib.png");
    ASSERT_TRUE(Read({{"show", "true"},
                      {"icon", {"ia.png,1,com.a", "ib.png,1,com.b"}},
                      {"app", {App("com.a", {"a.png"}), App("com.b", {"b.png"})}}}));
    own = std::make_shared<VantorSDK::SelfAdWrapper>();
    own->Init(canvas, nullptr, true, [this](AdBase* ad, AdBase::AdEvent event) {
      events.push_back(event);
      sdk->OnAdEvent(ad, event);
    });
    ASSERT_TRUE(WaitIdle());
    sdk->SetAdList(own);
  }
  void TearDown() override {
    sdk->adList.clear();
    CatalogueFixture::TearDown();
  }
  std::shared_ptr<SelfAdIconData> IconOf(const std::string& id) {
    for (const auto& icon : selfAd->selfAdIconList)
      if (icon->id == id) return icon;
    return nullptr;
  }
  int PromotionWindows() {
    int n = 0;
    for (const auto& child : canvas->children())
      n += child->name == "UIAdsWindow" && !child->IsDestroyPending() && child->activeSelf();
    return n;
  }
  // The store page the shown promotion's picture opens.
  std::string ShownApp() {
    VantorSDK::SelfAdInterstitial* dialog = own->uiInterstitial.get();
    return dialog && dialog->adUnit ? dialog->adUnit->url : "";
  }

  engine::Node* canvas = nullptr;
  AdSdk* sdk = nullptr;
  std::shared_ptr<VantorSDK::SelfAdWrapper> own;
  std::vector<AdBase::AdEvent> events;
};

TEST_F(AdSdkSelfAdTest, WhileTheGateIsClosedNothingShowsAndTheGateLineIsLogged) {
  ASSERT_NE(IconOf("com.a"), nullptr);
  host.ClearLogs();
  sdk->ShowSelfAd(*IconOf("com.a"), true);
  host.RunFrames(2);
  EXPECT_EQ(host.CountLog("[VantorSDK]:WatchDog is bad state: True"), 1);
  EXPECT_EQ(PromotionWindows(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(AdSdkSelfAdTest, TheIconsAppIsShownByTheOwnAdapterUntilItCloses) {
  VantorSDK::WatchDog::Instance()->ForceSetNoDog();
  for (const char* id : {"com.b", "com.a", "com.b"}) {
    SCOPED_TRACE(id);
    events.clear();
    ASSERT_NE(IconOf(id), nullptr);
    sdk->ShowSelfAd(*IconOf(id), false);
    host.RunFrames(2);
    EXPECT_EQ(PromotionWindows(), 1);
    EXPECT_NE(ShownApp().find(std::string("id=") + id + "&"), std::string::npos) << ShownApp();
    EXPECT_EQ(sdk->FullScreenAd(), own.get());
    ASSERT_TRUE(host.Click("Canvas/UIAdsWindow/BtnClose")) << host.lastError;
    host.RunFrames(2);
    EXPECT_EQ(events, (std::vector<AdBase::AdEvent>{AdBase::ad_will_open, AdBase::ad_closed}));
    EXPECT_EQ(PromotionWindows(), 0);
    EXPECT_EQ(sdk->FullScreenAd(), nullptr);
  }
}

TEST_F(AdSdkSelfAdTest, AnAppOutsideTheCatalogueOrAnotherFullScreenAdShowsNothing) {
  VantorSDK::WatchDog::Instance()->ForceSetNoDog();
  SelfAdIconData stranger("https://example.invalid/icon/", "iz.png", 1, "com.z");
  sdk->ShowSelfAd(stranger, true);
  host.RunFrames(2);
  EXPECT_EQ(PromotionWindows(), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(sdk->FullScreenAd(), nullptr);

  sdk->ShowSelfAd(*IconOf("com.a"), true);
  host.RunFrames(2);
  ASSERT_EQ(PromotionWindows(), 1);
  sdk->ShowSelfAd(*IconOf("com.b"), true);  // over the promotion on screen
  host.RunFrames(2);
  EXPECT_NE(ShownApp().find("id=com.a&"), std::string::npos) << ShownApp();
  EXPECT_EQ(events, std::vector<AdBase::AdEvent>{AdBase::ad_will_open});
}

TEST_F(AdSdkSelfAdTest, IsShowingQuitDialogFollowsThePromotionQuitDialog) {
  VantorSDK::WatchDog::Instance()->ForceSetNoDog();
  EXPECT_FALSE(sdk->IsShowingQuitDialog());
  ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
  host.RunFrames(2);
  EXPECT_TRUE(sdk->IsShowingQuitDialog());
  ASSERT_TRUE(host.Click("Canvas/UIAdQuit/Panel/BtnClose")) << host.lastError;
  host.RunFrames(2);
  EXPECT_FALSE(sdk->IsShowingQuitDialog());
  ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
  host.RunFrames(2);
  EXPECT_TRUE(sdk->IsShowingQuitDialog());
}

}  // namespace
