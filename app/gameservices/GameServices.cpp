#include "app/gameservices/GameServices.h"

#include "app/gameservices/AdInit.h"
#include "app/gameservices/GameServicesPort.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIHome.h"
#include "game/screens/UITipDailyLogin.h"
#include "services/ads/AdLogicManager.h"
#include "services/ads/AdSdk.h"
#include "services/ads/InterstitalController.h"

namespace app {

using VantorSDK::AdSdk;
using VantorSDK::InterstitalController;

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

  ServicesPort::Install(&GameServicesPort::Shared());
}

}  // namespace app
