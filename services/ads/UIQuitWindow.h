// The plain quit window of the services package, shown by the back action while the gate keeps the
// promotion quit dialog off: "Exit" closes it and sends the app to the background (it keeps running);
// "Cancel" only closes it. Made from "Prefabs/UIQuitWindow". Main thread.
#pragma once

#include <string_view>

#include "services/ads/UIDialog.h"

namespace VantorSDK {

class UIQuitWindow : public UIDialog {
  ENGINE_COMPONENT(UIQuitWindow, "VantorSDK.UIQuitWindow")

 public:
  void Exit();
  void Cancel();

  bool OnUIEvent(std::string_view name) override;

 protected:
  // A back press while the window shows closes it, as Cancel does.
  void OnBackKey() override { Cancel(); }
};

}  // namespace VantorSDK
