// The daily login gift: hints by streak day (1..7) and the caption the gift dialog shows. The home
// screen calls Grant when it books a new login day, in the same store batch. Main thread.
#pragma once

#include <optional>
#include <string>

class DailyLoginGift {
 public:
  // Hints for a streak day; absent outside 1..7.
  static std::optional<int> HintsForDay(int date);
  // "+ 2", "+ 10", ...
  static std::string Caption(int hints);
  // Adds the day's hints to the profile and gives the caption; absent (nothing added) outside 1..7.
  static std::optional<std::string> Grant(int date);
};
