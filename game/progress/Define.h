// The game's shared enumerations. Records store them as their integer values, so the numbers below are
// part of the saved format and never change. Header only; any thread.
#pragma once

struct Define {
  enum class LevelState : int { isLock = 0, unLock = 1, isFinish = 2 };
  // `rotate` is declared for the saved format and not played.
  enum class GameMode : int { normal = 0, daily = 1, rotate = 2 };
  enum class GiftType : int { hint = 0, shuffle = 1 };
  enum class DeviceType : int { phone = 0, orvex = 1 };
};
