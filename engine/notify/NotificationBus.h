// Where due notifications are shown: the desktop's notification service (DbusNotificationBus) in the
// game, a recording stand-in in tests. Owned by LocalNotifications; called from its Update and
// DismissAll on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/notify/NotificationChannel.h"

namespace engine {

struct ShownNotification {
  std::string appName;
  std::string title;
  std::string body;
  bool highPriority = false;
  uint32_t replaces = 0;  // the bus id of a shown notification this one takes the place of; 0 for none
};

class NotificationBus {
 public:
  virtual ~NotificationBus() = default;
  // Shows it; the bus's id of the shown notification, or nullopt with the reason in `error`.
  virtual std::optional<uint32_t> Show(const ShownNotification& notification, std::string& error) = 0;
  // Takes a shown notification off the screen; false with the reason in `error`.
  virtual bool Close(uint32_t busId, std::string& error) = 0;
};

}  // namespace engine
