// What the mediation core hands to the bootstrap to make one adapter: the provider key, the interface
// root, the configuration, the consent and the core's event entry. A plain value, made per provider when
// the ads start. Main thread.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "services/ads/AdBase.h"

namespace VantorSDK {

class AdConfig;

struct AdInitObject {
  std::string adName;
  engine::Ref<engine::Node> canvasGo;
  AdConfig* adConfig = nullptr;
  bool gdprConsent = false;
  AdBase::EventCallback OnAdEvent;
};

}  // namespace VantorSDK
