// The back key on a full-screen test ad: the ad is the top layer while it is up, so the press never
// reaches the app under it; as the networks do, the ad ignores the press until its close button is up,
// then closes. Put on the ad's view by AdScreens. Main thread, late update.
#pragma once

#include <functional>

#include "engine/scene/BackKeyLayer.h"
#include "engine/scene/Component.h"

namespace engine::adnet {

class AdBackKey : public Component, public BackKeyLayer {
  ENGINE_COMPONENT(AdBackKey, "AdBackKey")

 public:
  // The player's close (refused while the close button is not up).
  std::function<void()> onBack;

  bool TakesBackKey() const override { return true; }
  void LateUpdate() override {
    if (onBack && BackKeyLayer::IsFor(this)) onBack();
  }
};

}  // namespace engine::adnet
