/*
 * Routes the default hooks to the daily calendar, looking its instance up at each call; without
 * one, a day reads as 0 and booking does nothing.
 */
#include "game/board/DailyBridge.h"

#include "game/progress/DataDailyChallenge.h"

namespace {
DailyBridge Defaults() {
  DailyBridge b;
  b.GetStateByDateTime = [](int month, int day) {
    DataDailyChallenge* daily = DataDailyChallenge::Instance();
    return daily ? daily->GetStateByDateTime(month, day) : 0;
  };
  b.SetWinCurrentSelectedDaily = [] {
    if (DataDailyChallenge* daily = DataDailyChallenge::Instance()) daily->SetWinCurrentSelectedDaily();
  };
  return b;
}
}  // namespace

DailyBridge& DailyBridge::Get() {
  static DailyBridge bridge = Defaults();
  return bridge;
}

void DailyBridge::Reset() {
  // Assigns in place, so references from Get stay valid.
  Get() = Defaults();
}
