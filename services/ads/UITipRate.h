// The services package's five-star rate dialog: a star chosen (after 0.05 s) reports the rating to
// RateController and closes the dialog; closing it in any way counts as rated. Made from
// "Prefabs/UISdkTipRate" (the game's own rate dialog keeps the name UITipRate). Main thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/FieldBinder.h"
#include "services/ads/UIDialog.h"

namespace VantorSDK {

class UITipRate : public UIDialog {
  ENGINE_COMPONENT(UITipRate, "VantorSDK.UITipRate")

 public:
  static constexpr const char* kTemplate = "UISdkTipRate";

  std::vector<engine::Ref<engine::Node>> mStars;  // five toggles, first to fifth
  bool init = false;

  void Bind(engine::FieldBinder& binder) override;
  bool OnUIEvent(std::string_view name) override;

  void Init();
  void Star();
  void OnCloseClick();
  void StarOne(bool isOn);
  void StarTow(bool isOn);
  void StarThree(bool isOn);
  void StarFour(bool isOn);
  void StarFive(bool isOn);
  void StarMark(int stars);

 protected:
  void BeforeShow() override;
  void BeforeClose() override;
};

}  // namespace VantorSDK
