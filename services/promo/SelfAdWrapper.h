// The ad network adapter of the provider "own": it starts the cross-promotion catalogue with the
// endpoints of the remote value "own_opts", shows the promotion interstitial when the mediation core asks
// for an interstitial, and reports `ad_will_open` before it shows and `ad_closed` when it closes. Owned by
// the mediation core's adapter list for the run. Main thread.
#pragma once

#include <optional>
#include <string>

#include "services/ads/AdBase.h"
#include "services/core/PubSub.h"
#include "services/promo/SelfAdInterstitial.h"
#include "services/promo/SelfAdUnit.h"

namespace VantorSDK {

class SelfAd;

class SelfAdWrapper : public AdBase {
 public:
  ~SelfAdWrapper() override;

  std::string ToString() const override { return "own"; }
  void Init(engine::Node* go, AdConfig* conf, bool gdprState, EventCallback callback) override;
  void ChangeParent(engine::Node* go) override;
  void ShowBanner() override {}
  void HideBanner() override {}
  bool IsBannerLoaded() override { return false; }
  // Shows a unit for "interstitial" from the catalogue.
  void ShowInterstitial() override;
  // Shows the unit in a new or the current interstitial. Without a unit (or without a dialog) nothing is
  // shown and `ad_closed` is reported, so a caller that was told an ad opens does not wait.
  void ShowInterstitial(const std::optional<SelfAdUnit>& adUnit);
  bool IsInterstitalLoaded() override;

  SelfAd* selfAd = nullptr;
  engine::Ref<engine::Node> canvasGo;
  engine::Ref<SelfAdInterstitial> uiInterstitial;

 private:
  PubSub::Callback<> closedListener_;
};

}  // namespace VantorSDK
