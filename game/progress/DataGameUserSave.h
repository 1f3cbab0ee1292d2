// The player's profile as saved under "DataGameUserSave": stock of hints and shuffles, theme, login and
// share days (days of the month), the streak, home visits of the day, the daily counter and the three
// daily tasks. Owned by DataGameUser. Plain data.
#pragma once

#include <optional>

#include "engine/store/JsonRecord.h"
#include "game/progress/DataGameLevelSave.h"

struct DataGameUserSave {
  int loginTime = 0;
  int shareTime = 0;
  int continuousLoginTimes = 0;
  int shareTimes = 0;
  int Hints = 0;
  int Shuffle = 0;
  int Theme = 1;
  int enterHomeTimes = 0;
  int finishDailyTimes = 0;
  std::optional<DataGameLevelSave> dailyEasyTask;
  std::optional<DataGameLevelSave> dailyNormalTask;
  std::optional<DataGameLevelSave> dailyHardTask;

  DataGameUserSave() = default;
  DataGameUserSave(int time, int hints, int shuffle)
      : loginTime(time), shareTime(time), Hints(hints), Shuffle(shuffle) {}

  JSON_RECORD(DataGameUserSave, loginTime, shareTime, continuousLoginTimes, shareTimes, Hints, Shuffle, Theme,
              enterHomeTimes, finishDailyTimes, dailyEasyTask, dailyNormalTask, dailyHardTask)
};
