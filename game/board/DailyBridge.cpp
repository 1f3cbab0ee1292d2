#include "game/board/DailyBridge.h"

#include "engine/log/Log.h"

namespace {
DailyBridge Defaults() {
  DailyBridge b;
  b.GetStateByDateTime = [](int, int) { return 0; };
  b.SetWinCurrentSelectedDaily = [] { engine::Log::Info("SetWinCurrentSelectedDaily: no daily store"); };
  return b;
}
}  // namespace

DailyBridge& DailyBridge::Get() {
  static DailyBridge bridge = Defaults();
  return bridge;
}

void DailyBridge::Reset() {
  Get() = Defaults();
}
