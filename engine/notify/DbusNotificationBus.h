// The desktop's notification service (org.freedesktop.Notifications on the session bus) as a
// NotificationBus, through libdbus. Connects when first used, to $DBUS_SESSION_BUS_ADDRESS or the user
// bus in $XDG_RUNTIME_DIR (it never starts a bus of its own); a broken connection is dropped and made
// again on the next call. Owned by LocalNotifications; main thread. Calls wait at most kReplyTimeoutMs.
#pragma once

#include <string>

#include "engine/notify/NotificationBus.h"

struct DBusConnection;

namespace engine {

class DbusNotificationBus : public NotificationBus {
 public:
  static constexpr int kReplyTimeoutMs = 2000;

  // An empty address means the session bus as found in the environment.
  explicit DbusNotificationBus(std::string address = {});
  ~DbusNotificationBus() override;
  DbusNotificationBus(const DbusNotificationBus&) = delete;
  DbusNotificationBus& operator=(const DbusNotificationBus&) = delete;

  std::optional<uint32_t> Show(const ShownNotification& notification, std::string& error) override;
  bool Close(uint32_t busId, std::string& error) override;

  // The session bus's address from the environment; empty (with the reason) when there is none.
  static std::string SessionBusAddress(std::string& error);

 private:
  bool Connect(std::string& error);
  void Disconnect();

  std::string address_;
  DBusConnection* connection_ = nullptr;
};

}  // namespace engine
