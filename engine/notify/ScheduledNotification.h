// One notification waiting for its time: what LocalNotifications keeps (and writes to its file) between
// Schedule and delivery or cancellation. Plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct ScheduledNotification {
  int id = 0;  // the caller's id; a second schedule of the same id replaces this one
  std::string title;
  std::string body;
  std::string channel;        // the id of the channel it is posted on
  int64_t dueUtcSeconds = 0;  // seconds since 1970 UTC (LocalClock::UtcSecondsNow)

  bool operator==(const ScheduledNotification&) const = default;
};

}  // namespace engine
