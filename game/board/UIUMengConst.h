// The analytics event names of the game's own moments (level start, win and fail, hints, shuffles,
// restarts, the daily difficulties). Constants only; reported through UmengEvent.
#pragma once

class UIUMengConst {
 public:
  static constexpr const char* startGame = "StartGame";
  static constexpr const char* finishGame = "FinishGame";
  static constexpr const char* failGame = "FailGame";
  static constexpr const char* useHintName = "HitTip";
  static constexpr const char* useShuffleName = "Shuffle";
  static constexpr const char* reStartConstName = "ReStartConst";
  static constexpr const char* enterEasyConstName = "EnterEasyConst";
  static constexpr const char* enterNormalConstName = "EnterNormalConst";
  static constexpr const char* enterHardConstName = "EnterHardConst";
  static constexpr const char* enterEasyFailName = "EasyDailyFail";
  static constexpr const char* enterNormalFailName = "NormalDailyFail";
  static constexpr const char* enterHardFailName = "HardDailyFail";
};
