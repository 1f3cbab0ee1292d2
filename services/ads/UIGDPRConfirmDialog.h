// The services package's consent dialog: agree or disagree to personalised ads. Showing it marks the
// consent record as shown (saved at once); either button saves the choice and closes it; once closed it
// destroys itself. Made by the ad bootstrap from "Prefabs/UIGDPRConfirmDialog". Main thread.
#pragma once

#include "engine/scene/FieldBinder.h"
#include "services/ads/UIDialog.h"

namespace VantorSDK {

class UIGDPRConfirmDialog : public UIDialog {
  ENGINE_COMPONENT(UIGDPRConfirmDialog, "VantorSDK.UIGDPRConfirmDialog")

 public:
  engine::Ref<engine::Node> mDisagreeBtn;
  engine::Ref<engine::Node> mAgreeBtn;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

  void ClickAgree();
  void ClickDisagree();

 protected:
  void AfterShow() override;
  void AfterClose() override;
};

}  // namespace VantorSDK
