#include "app/gameservices/GameServices.h"

#include <vector>

#include "app/gameservices/AdInit.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/audio/Speaker.h"
#include "game/board/GameAds.h"
#include "game/board/ServicesBridge.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIHome.h"
#include "game/screens/UITipDailyLogin.h"
#include "services/ads/AdLogicManager.h"
#include "services/ads/AdSdk.h"
#include "services/ads/InterstitalController.h"
#include "services/ads/RateController.h"
#include "services/ads/UIQuitWindow.h"

namespace app {

using VantorSDK::AdSdk;
using VantorSDK::InterstitalController;
using VantorSDK::RateController;
using VantorSDK::UIQuitWindow;

void InstallConsentOrder() {
  auto* logic = VantorSDK::AdLogicManager::Instance();
  if (!logic) return;
  // One dialog at a time: the consent waits until the main scene is up, while the home screen's step of
  // a new day (the login gift) is still due, and while the gift is open.
  logic->consentWaitsFor = [] {
    UIControl* control = UIControl::gUIControl;
    if (!control) return true;
    if (control->uiTipDailyLogin && control->uiTipDailyLogin->IsShow()) return true;
    if (!control->uihome || !control->uihome->IsShow()) return false;
    DataGameUser* user = DataGameUser::Instance();
    return user && user->GetDataGameUser().loginTime != engine::LocalClock::Shared().Now().day;
  };
}

void ConnectGameServices(engine::Node* canvas) {
  // With the ads' bootstrap running, the services keep its overlay canvas; otherwise they use the game's.
  const bool bootstrapped = engine::Runtime::Current().scenes().FindObjectOfType<AdInit>() != nullptr;
  if (!bootstrapped) {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->InitWidgets(canvas);
    if (InterstitalController* flow = InterstitalController::Instance()) flow->Init(canvas);
  }

  InstallConsentOrder();

  ServicesBridge& b = ServicesBridge::Get();
  b.ShowBanner = [] {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowBanner();
  };
  b.IsForceRedirect = [] {
    AdSdk* sdk = AdSdk::Instance();
    return sdk && sdk->IsForceRedirect();
  };
  b.GetRedirectUrl = [] {
    AdSdk* sdk = AdSdk::Instance();
    return sdk ? sdk->GetRedirectUrl() : std::string();
  };
  b.ShowQuit = [] {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowQuit();
  };
  b.CloseQuit = [] {
    AdSdk* sdk = AdSdk::Instance();
    engine::Node* canvas = sdk ? sdk->canvasGo.get() : nullptr;
    if (!canvas) return false;
    std::vector<UIQuitWindow*> shown;
    canvas->GetComponentsInChildren<UIQuitWindow>(shown);
    for (UIQuitWindow* window : shown) window->Cancel();
    return !shown.empty();
  };
  b.WaitForInterstitial = [] {
    if (InterstitalController* flow = InterstitalController::Instance()) {
      engine::Runtime::Current().scheduler().Run(flow->WaitForInterstitial(nullptr));
    }
  };
  b.IsShowRate = [] {
    RateController* rate = RateController::Instance();
    return rate && rate->IsShowRate();
  };
  b.Rate = [](int stars) {
    if (RateController* rate = RateController::Instance()) rate->Rate(stars);
  };
  b.SetIsRated = [](bool flag) {
    if (RateController* rate = RateController::Instance()) rate->SetIsRated(flag);
  };

  // The videos go through GameAds, which both the game screen and the daily screens use.
  GameAds::Hooks ads;
  ads.canWatchVideo = [] {
    AdSdk* sdk = AdSdk::Instance();
    return sdk && sdk->canWatchVideo();
  };
  ads.showRewardedVideo = [](std::function<void()> done) {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowRewardedVideo(std::move(done));
  };
  ads.showSwitchMenuVideo = [] {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowSwitchMenuVideo();
  };
  GameAds::Install(std::move(ads));

  Speaker::SetAdMuteHook([](bool mute) {
    if (!mute) return;
    if (AdSdk* sdk = AdSdk::Instance()) sdk->SetMute();
  });
}

}  // namespace app
