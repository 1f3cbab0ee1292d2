#include "services/promo/SelfAdWrapper.h"

#include <exception>

#include "services/ads/AdConfig.h"
#include "services/core/VantorUtils.h"
#include "services/promo/PromoHooks.h"
#include "services/promo/SelfAd.h"

namespace VantorSDK {

SelfAdWrapper::~SelfAdWrapper() {
  if (!closedListener_) return;
  try {
    PubSub::RemoveListener<>(SelfAdInterstitial::kClosedMessage, closedListener_);
  } catch (const std::exception&) {
    // The bus may already have been cleared with its run.
  }
}

void SelfAdWrapper::Init(engine::Node* go, AdConfig* conf, bool gdprState, EventCallback callback) {
  // One listener per adapter: a second Init replaces it, so a close is reported once.
  if (closedListener_) {
    try {
      PubSub::RemoveListener<>(SelfAdInterstitial::kClosedMessage, closedListener_);
    } catch (const std::exception&) {
    }
  }
  closedListener_ = PubSub::Callback<>([this] { SafeCallback(ad_closed); });
  PubSub::AddListener<>(SelfAdInterstitial::kClosedMessage, closedListener_);

  std::string confUrl, iconUrl, picUrl;
  if (conf) {
    AdBase::Init(go, conf, gdprState, std::move(callback));
    for (const auto& [key, value] : conf->GetOpts("own_opts")) {
      if (key == "conf") confUrl = value;
      if (key == "icon_url") iconUrl = value;
      if (key == "pic_url") picUrl = value;
    }
  } else {
    // Without a configuration the base start is skipped, but the events still need their way out: an
    // interstitial shown later must report its close.
    eventCallback = std::move(callback);
    ChangeParent(go);
  }
  canvasGo = go;
  VantorUtils::Log("AdSdk selfad wrapper Init confUrl: " + confUrl);
  VantorUtils::Log("AdSdk selfad wrapper Init iconUrl: " + iconUrl);
  VantorUtils::Log("AdSdk selfad wrapper Init picUrl: " + picUrl);
  selfAd = SelfAd::Instance();
  if (selfAd) selfAd->Init(confUrl, iconUrl, picUrl);
}

void SelfAdWrapper::ChangeParent(engine::Node* go) {
  canvasGo = go;
  AdBase::ChangeParent(go);
}

void SelfAdWrapper::ShowInterstitial() {
  VantorUtils::Log("SelfAdWrapper ShowInterstitial");
  std::optional<SelfAdUnit> unit;
  if (selfAd) unit = selfAd->GetAvaiableAd("interstitial", true);
  ShowInterstitial(unit);
}

void SelfAdWrapper::ShowInterstitial(const std::optional<SelfAdUnit>& adUnit) {
  // A dialog is made only for a unit to show: an empty one would sit over the game.
  if (adUnit && !uiInterstitial) uiInterstitial = CreatePromoInterstitial(canvasGo.get());
  if (!adUnit || !uiInterstitial) {
    VantorUtils::Log("SelfAdWrapper has no promotion to show");
    SafeCallback(ad_closed);
    return;
  }
  uiInterstitial->SetAd(*adUnit);
  SafeCallback(ad_will_open);
  uiInterstitial->ShowAdInterstitial();
}

bool SelfAdWrapper::IsInterstitalLoaded() {
  return selfAd && selfAd->IsShowAd();
}

}  // namespace VantorSDK
