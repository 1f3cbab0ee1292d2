// Where the mediation core joins the cross-promotion package: the promotion state it reads, the own-ads
// adapter it adds for the provider "own", and the promotion quit dialog and interstitial it shows. Free
// functions over the package's single instances; main thread.
#pragma once

#include <memory>
#include <optional>

#include "engine/scene/Node.h"
#include "services/promo/SelfAdUnit.h"

namespace VantorSDK {

class AdBase;
class AdSdk;
class SelfAdIconData;
class SelfAdInterstitial;
class SelfAdQuitDialog;

// Fills `sdk.promo` (catalogue has something to show, catalogue read, reward board filled, the own-ads
// adapter, the quit dialog and the icon's promotion).
void InstallPromo(AdSdk& sdk);
// A new own-ads adapter, for the core to Init and append to its adapter list.
std::shared_ptr<AdBase> MakeSelfAdWrapper();

// The quit request with the own provider on: while the promotion quit dialog shows, it is closed (true);
// otherwise the kept dialog (or a new one from "UIAdQuit" under parent) shows a unit for "quit" (true).
// False, with nothing made, when the catalogue has no unit: the caller shows its plain quit window.
bool ShowPromoQuit(engine::Node* parent);
// The promotion for an icon: the catalogue's unit of the icon's app, shown as an interstitial by `own`
// (the core's "own" adapter, a SelfAdWrapper). False, with nothing shown, when there is no unit.
bool ShowPromoForIcon(AdBase& own, const SelfAdIconData& icon);

// The two dialogs from their templates, with the package's promotion classes registered first. Null with
// an error line when the template is missing.
SelfAdInterstitial* CreatePromoInterstitial(engine::Node* parent);
SelfAdQuitDialog* CreatePromoQuitDialog(engine::Node* parent);
// Registers the promotion dialog classes for templates (once).
void RegisterPromoComponents();

}  // namespace VantorSDK
