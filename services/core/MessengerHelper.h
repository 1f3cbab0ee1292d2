// The companion object of the message bus: a node "MessengerHelper" made on the bus's first use in a run,
// kept across scene changes. When it is disabled or destroyed (at the latest when the run ends) it clears
// the bus of every name that is not permanent. Main thread.
#pragma once

#include "engine/scene/Component.h"

namespace VantorSDK {

class MessengerHelper : public engine::Component {
  ENGINE_COMPONENT(MessengerHelper, "VantorSDK.MessengerHelper")

 public:
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace VantorSDK
