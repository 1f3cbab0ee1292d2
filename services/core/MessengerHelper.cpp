/*
 * Both hooks run the same bus cleanup, so it may run twice.
 */
#include "services/core/MessengerHelper.h"

#include "services/core/PubSub.h"

namespace VantorSDK {

void MessengerHelper::OnDisable() {
  PubSub::Cleanup();
}

void MessengerHelper::OnDestroy() {
  PubSub::Cleanup();
}

}  // namespace VantorSDK
