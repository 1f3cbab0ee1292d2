// The promotion interstitial: one full-screen picture of a promoted app with a close button; tapping the
// picture opens the app's store link through the link opener. Made at need by the own-ads adapter from
// "Prefabs/UIAdsWindow", shown once its picture has loaded (or failed to), closed by its button or the
// Android back key; on close it announces "SELFAD_CLOSED" and destroys itself. Main thread; the picture
// load is polled once per frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/FieldBinder.h"
#include "services/ads/UIDialog.h"
#include "services/promo/SelfAdUnit.h"

namespace VantorSDK {

class SelfAdInterstitial : public UIDialog {
  ENGINE_COMPONENT(SelfAdInterstitial, "VantorSDK.SelfAdInterstitial")

 public:
  static constexpr const char* EVENT_ICON_CLICK = "selfAdIconClick";
  static constexpr const char* kClosedMessage = "SELFAD_CLOSED";

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void LateUpdate() override;
  bool OnUIEvent(std::string_view name) override;

  void SetAd(const SelfAdUnit& adUnit);
  void ShowAdInterstitial();
  void OnAdClick();
  void OnSetTextureFinish();

  engine::Ref<engine::Node> uiAdImage;
  engine::Ref<engine::Node> uiAdTag;
  engine::Ref<engine::Node> uiCloseBtn;
  std::vector<std::string> appTagName;
  std::optional<SelfAdUnit> adUnit;

 protected:
  void BeforeShow() override {}
  // A full-screen promotion covers the banner: hidden while it is up, shown again after.
  void AfterShow() override;
  void AfterClose() override;

 private:
  engine::Routine LoadPicture();
};

// The own provider's interstitial under its own name; it adds nothing.
class AdOwn : public SelfAdInterstitial {
  ENGINE_COMPONENT(AdOwn, "VantorSDK.AdOwn")
};

}  // namespace VantorSDK
