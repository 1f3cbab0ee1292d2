#include "services/promo/PromoHooks.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/ads/AdSdk.h"
#include "services/promo/AdRewardBoard.h"
#include "services/promo/SelfAd.h"
#include "services/promo/SelfAdInterstitial.h"
#include "services/promo/SelfAdQuitDialog.h"
#include "services/promo/SelfAdWrapper.h"

namespace VantorSDK {

void RegisterPromoComponents() {
  // The static initializer runs once, so both dialog creators can call this every time before
  // UIDialog::Create.
  static const bool registered = [] {
    engine::ComponentRegistry::Register<SelfAdInterstitial>();
    engine::ComponentRegistry::Register<AdOwn>();
    engine::ComponentRegistry::Register<SelfAdQuitDialog>();
    return true;
  }();
  (void)registered;
}

SelfAdInterstitial* CreatePromoInterstitial(engine::Node* parent) {
  RegisterPromoComponents();
  return UIDialog::Create<SelfAdInterstitial>(parent, "UIAdsWindow");
}

SelfAdQuitDialog* CreatePromoQuitDialog(engine::Node* parent) {
  RegisterPromoComponents();
  return UIDialog::Create<SelfAdQuitDialog>(parent, "UIAdQuit");
}

void InstallPromo(AdSdk& sdk) {
  sdk.promo.isShowAd = [] {
    SelfAd* selfAd = SelfAd::Instance();
    return selfAd && selfAd->IsShowAd();
  };
  sdk.promo.catalogueInited = [] {
    SelfAd* selfAd = SelfAd::Instance();
    return selfAd && selfAd->inited();
  };
  sdk.promo.rewardBoardInited = [] {
    AdRewardBoard* board = AdRewardBoard::Instance();
    return board && board->inited();
  };
  sdk.promo.makeOwnAdapter = [] { return MakeSelfAdWrapper(); };
  sdk.promo.showQuit = [](engine::Node* parent) { return ShowPromoQuit(parent); };
  sdk.promo.quitDialogActive = [] {
    SelfAd* selfAd = SelfAd::Instance();
    SelfAdQuitDialog* dialog = selfAd ? selfAd->quitDialog.get() : nullptr;
    return dialog && dialog->node() && dialog->node()->activeSelf();
  };
  sdk.promo.showIconAd = [](AdBase& own, const SelfAdIconData& icon) { return ShowPromoForIcon(own, icon); };
}

std::shared_ptr<AdBase> MakeSelfAdWrapper() {
  return std::make_shared<SelfAdWrapper>();
}

bool ShowPromoQuit(engine::Node* parent) {
  SelfAd* selfAd = SelfAd::Instance();
  if (!selfAd) return false;
  SelfAdQuitDialog* dialog = selfAd->quitDialog.get();
  // A second quit request while the dialog is up cancels it, and still returns true because the
  // request was handled.
  if (dialog && dialog->IsShowing()) {
    dialog->onCancelBtn();
    return true;
  }
  // The unit is fetched before any dialog is made, so having no ad creates nothing. A dialog made
  // once is stored in quitDialog and reused with the new unit.
  std::optional<SelfAdUnit> unit = selfAd->GetAvaiableAd("quit", true);
  if (!unit) return false;
  if (!dialog) {
    dialog = CreatePromoQuitDialog(parent);
    if (!dialog) return false;
    selfAd->quitDialog = dialog;
  }
  dialog->SetAd(*unit);
  dialog->ShowQuitDialog();
  return true;
}

bool ShowPromoForIcon(AdBase& own, const SelfAdIconData& icon) {
  SelfAd* selfAd = SelfAd::Instance();
  auto* wrapper = dynamic_cast<SelfAdWrapper*>(&own);
  if (!selfAd || !wrapper) return false;
  std::optional<SelfAdUnit> unit = selfAd->GetAvaiableAd(icon, false);
  if (!unit) return false;
  wrapper->ShowInterstitial(unit);
  return true;
}

}  // namespace VantorSDK
