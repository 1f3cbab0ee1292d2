// A channel notifications are posted on, with every setting the game registers for it. Plain value,
// kept whole by LocalNotifications from Initialize on; any thread.
#pragma once

#include <string>
#include <vector>

namespace engine {

// How a notification of the channel announces itself; the numbers are the notification package's own.
enum class NotificationStyle { None = 0, Popup = 4 };

// What the lock screen shows of it; the numbers are the notification package's own.
enum class NotificationPrivacy { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool showsBadge = false;
  bool showsLights = false;
  bool vibrates = false;
  bool highPriority = false;
  NotificationStyle style = NotificationStyle::None;
  NotificationPrivacy privacy = NotificationPrivacy::Private;
  std::vector<int> vibrationPattern;  // milliseconds, off and on in turn; empty for the default

  bool operator==(const NotificationChannel&) const = default;
};

}  // namespace engine
