// The promotion quit dialog: a promoted app's picture with exit (close and send the app to the
// background), close and "more" (both only close) buttons; tapping the picture opens its store link.
// Made by the quit request from "Prefabs/UIAdQuit" and kept: a later request reuses it, or closes it
// while it shows. Shown once its picture has loaded (or failed to). Main thread.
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

class SelfAdQuitDialog : public UIDialog {
  ENGINE_COMPONENT(SelfAdQuitDialog, "VantorSDK.SelfAdQuitDialog")

 public:
  void Bind(engine::FieldBinder& binder) override;
  bool OnUIEvent(std::string_view name) override;

  void SetAd(const SelfAdUnit& adUnit);
  void ShowQuitDialog();
  void OnSetTextureFinish();
  void OnExitBtn();
  void onCancelBtn();
  void OnAdClick();
  // Shown and not closing: what a second back press closes.
  bool IsShowing() const;
  // Scales the panel down to the view's height (a banner's strip off the canvas), never up.
  void FitPanel();
  static constexpr float kPanelMargin = 20;

 protected:
  // A back press while the dialog shows closes it, as its close button does.
  void OnBackKey() override {
    if (IsShowing()) onCancelBtn();
  }

 public:
  engine::Ref<engine::Node> uiAdImage;
  engine::Ref<engine::Node> uiCloseBtn;
  engine::Ref<engine::Node> uiMoreBtn;
  std::vector<std::string> appTagName;
  std::optional<SelfAdUnit> adUnit;
  engine::Ref<engine::Node> uiExitBtn;
  engine::Ref<engine::Node> uiChild;

 private:
  engine::Routine LoadPicture();
};

}  // namespace VantorSDK
