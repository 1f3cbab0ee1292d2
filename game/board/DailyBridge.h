// What the game's screens need of the daily challenge calendar (its store and screens are built beside
// this code): whether a day of the current or previous month is won, and booking the selected day's win.
// Defaults: no day is won, and a booking only logs. The daily store sets them when it is made.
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
