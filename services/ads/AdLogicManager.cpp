#include "services/ads/AdLogicManager.h"

#include "engine/scene/Runtime.h"
#include "services/ads/AdSdk.h"
#include "services/ads/Config.h"
#include "services/ads/DataGDPRConfirm.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/WatchDog.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

void AdLogicManager::InitAds(engine::Node* canvas) {
  VantorUtils::Log("AdLogicManager InitAds");
  canvasGo = canvas;
  if (AdSdk* sdk = AdSdk::Instance()) sdk->InitWidgets(canvasGo.get());
  if (canvas) {
    if (engine::Runtime* rt = engine::Runtime::CurrentOrNull()) rt->scenes().DontDestroyOnLoad(canvas);
  }
  Config::Init();
  WatchDog* dog = WatchDog::Instance();
  if (!dog) return;
  // The answer may come after this manager is gone, so the callback holds a Ref and tests it.
  engine::Ref<AdLogicManager> self(this);
  dog->CheckDog("", [self] {
    if (self) self->OnCheckDogCompleted();
  });
}

void AdLogicManager::OnCheckDogCompleted() {
  // The consent question comes with the gate's answer, so the adapters below start with the player's
  // choice rather than the record's default.
  ShowGDPRDialog(canvasGo.get());
  WatchDog* dog = WatchDog::Instance();
  if (!dog || dog->isDog()) return;  // ads stay off for the run
  if (AdSdk* sdk = AdSdk::Instance()) sdk->InitAds(canvasGo.get());
}

void AdLogicManager::ShowGDPRDialog(engine::Node* canvas) {
  WatchDog* dog = WatchDog::Instance();
  if (!dog || !dog->isInit() || !(dog->isDog() || dog->isTeu())) return;
  DataGDPRConfirm* consent = DataGDPRConfirm::Instance();
  if (!consent || !consent->GetGDPRFirstShow()) return;
  AdSdk* sdk = AdSdk::Instance();
  if (sdk && sdk->consentDialog && sdk->consentDialog->GetDialogActiveSelf()) return;  // already up
  if (waiting_) return;
  if (consentWaitsFor && consentWaitsFor()) {
    waiting_ = true;
    if (StartRoutine(ShowGDPRDialogLater(engine::Ref<engine::Node>(canvas)))) return;
    waiting_ = false;  // no routine here: it shows now rather than never
  }
  engine::Node* parent = canvas ? canvas : canvasGo.get();
  auto* dialog = UIDialog::Create<UIGDPRConfirmDialog>(parent, "UIGDPRConfirmDialog");
  if (!dialog) return;
  if (sdk) sdk->consentDialog = dialog;
  dialog->Show();
}

engine::Routine AdLogicManager::ShowGDPRDialogLater(engine::Ref<engine::Node> canvas) {
  VantorUtils::Log("AdLogicManager the consent waits for the open dialog");
  co_await engine::Until([this] { return !consentWaitsFor || !consentWaitsFor(); });
  waiting_ = false;
  ShowGDPRDialog(canvas.get());
}

}  // namespace VantorSDK
