// The browser has no desktop notification service: every notification is refused with the reason, which
// LocalNotifications logs, and the game plays on.
#include "engine/notify/DbusNotificationBus.h"

namespace engine {
namespace {

constexpr const char* kNoBus = "no notification service in the browser";

}  // namespace

DbusNotificationBus::DbusNotificationBus(std::string address) : address_(std::move(address)) {}

DbusNotificationBus::~DbusNotificationBus() = default;

std::optional<uint32_t> DbusNotificationBus::Show(const ShownNotification&, std::string& error) {
  error = kNoBus;
  return std::nullopt;
}

bool DbusNotificationBus::Close(uint32_t, std::string& error) {
  error = kNoBus;
  return false;
}

std::string DbusNotificationBus::SessionBusAddress(std::string& error) {
  error = kNoBus;
  return {};
}

bool DbusNotificationBus::Connect(std::string& error) {
  error = kNoBus;
  return false;
}

void DbusNotificationBus::Disconnect() {}

}  // namespace engine
