#include "services/promo/SelfAdInterstitial.h"

#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Runtime.h"
#include "services/ads/AdSdk.h"
#include "services/core/PubSub.h"
#include "services/core/VantorUtils.h"
#include "services/promo/PromoPicture.h"

namespace VantorSDK {

void SelfAdInterstitial::Bind(engine::FieldBinder& binder) {
  binder.Node("uiAdImage", uiAdImage);
  binder.Node("uiAdTag", uiAdTag);
  binder.Node("uiCloseBtn", uiCloseBtn);
}

void SelfAdInterstitial::Awake() {
  appTagName = {"ad_tip_hot", "ad_tip_new", "ad_tip_free"};
}

void SelfAdInterstitial::SetAd(const SelfAdUnit& unit) {
  engine::Log::Info("SetAd adUnit = " + unit.assetName);
  adUnit = unit;
}

void SelfAdInterstitial::ShowAdInterstitial() {
  if (uiAdImage) uiAdImage->SetActive(false);
  if (uiAdTag) uiAdTag->SetActive(false);
  if (uiCloseBtn) uiCloseBtn->SetActive(false);
  StartRoutine(LoadPicture());
}

engine::Routine SelfAdInterstitial::LoadPicture() {
  // With no unit set the dialog still opens, so its close button is there and the flow can end
  // through AfterClose.
  if (!adUnit) {
    OnSetTextureFinish();
    co_return;
  }
  const std::string fileUrl = PromoPicture::FileUrlOf(adUnit->texture);
  // The file is read on the next frame, as a load started now would finish then.
  co_await engine::NextFrame();
  std::string error = PromoPicture::LoadInto(fileUrl, uiAdImage.get());
  // A load error is logged and nothing more: the dialog appears without the picture rather than
  // leaving the caller waiting.
  engine::Log::Info("SelfAdInterstitial picture " + fileUrl + " loaded, error: " + error);
  OnSetTextureFinish();
}

void SelfAdInterstitial::OnSetTextureFinish() {
  if (uiAdImage) uiAdImage->SetActive(true);
  if (uiCloseBtn) uiCloseBtn->SetActive(true);
  Show();
}

void SelfAdInterstitial::OnAdClick() {
  if (!adUnit) return;
  engine::Log::Info("Adsdk adUnitUrl" + adUnit->url);
  // Listeners are told of the click before the link is opened, which may take the user out of the
  // app.
  SafeBroadcast<SelfAdUnit>(EVENT_ICON_CLICK, *adUnit);
  engine::Log::Info("adUnit not is null");
  // Store links leave the app only through the opener's allow-list.
  engine::LinkOpener::Open(adUnit->url);
}

void SelfAdInterstitial::LateUpdate() {
  if (engine::PlatformInfo::Kind() != engine::PlatformKind::android) return;
  if (!node() || !node()->activeInHierarchy()) return;
  // Taken only when it is the top layer, so nothing under it sees the same press.
  if (!engine::BackKeyLayer::IsFor(this)) return;
  if (state() != WILL_CLOSE) Close();
}

bool SelfAdInterstitial::OnUIEvent(std::string_view name) {
  if (name == "OnAdClick") {
    OnAdClick();
    return true;
  }
  if (name == "Close") {
    if (state() != WILL_CLOSE) Close();
    return true;
  }
  return false;
}

void SelfAdInterstitial::AfterShow() {
  if (AdSdk* sdk = AdSdk::Instance()) sdk->HideBanner();
}

void SelfAdInterstitial::AfterClose() {
  if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowBanner();
  SafeBroadcast<>(kClosedMessage);
  if (node()) node()->Destroy();
}

}  // namespace VantorSDK
