// What the home screen and the win flow need of the daily challenge calendar: whether a day is won, and
// booking the selected day's win. By default they go to DataDailyChallenge; tests replace them.
// Main thread only.
#pragma once

#include <functional>

struct DailyBridge {
  // DataDailyChallenge.GetStateByDateTime(month, day): 1 won, 0 not.
  std::function<int(int month, int day)> GetStateByDateTime;
  // DataDailyChallenge.SetWinCurrentSelectedDaily().
  std::function<void()> SetWinCurrentSelectedDaily;

  static DailyBridge& Get();
  static void Reset();
};
