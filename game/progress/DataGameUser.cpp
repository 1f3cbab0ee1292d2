#include "game/progress/DataGameUser.h"

#include "engine/platform/LocalClock.h"
#include "game/progress/GameSaveData.h"
#include "game/progress/RangeRepair.h"

namespace {
int Today() {
  return engine::LocalClock::Shared().Now().day;
}
}  // namespace

DataGameUserSave DataGameUser::NewProfile() {
  // Both the login and the share day start at yesterday, so CanShare is true on the first day. On
  // the 1st this yields 0, which differs from every real day.
  return DataGameUserSave(Today() - 1, kNewProfileHints, 0);
}

void DataGameUser::Awake() {
  auto* store = GameSaveData::Instance();
  auto loaded = store ? store->LoadOrSetAside<DataGameUserSave>(kSaveKey) : std::nullopt;
  dataGameUserSave = loaded ? std::move(*loaded) : NewProfile();
  // Moving the value out leaves the optional engaged, so this test still tells a stored profile
  // from a new one.
  if (loaded) RepairRanges();
  Save();
}

// Out-of-range numbers of a stored profile go back to a new profile's values; the rest is kept.
void DataGameUser::RepairRanges() {
  DataGameUserSave& user = dataGameUserSave;
  RangeRepair repair;
  // A new profile starts the day before today, so day 0 is a stored day on the 1st of a month.
  repair.Check("loginTime", user.loginTime, 0, 31, Today() - 1);
  repair.Check("shareTime", user.shareTime, 0, 31, Today() - 1);
  repair.Check("continuousLoginTimes", user.continuousLoginTimes, 0, 7, 0);
  repair.Check("shareTimes", user.shareTimes, 0, RangeRepair::kCountMax, 0);
  repair.Check("Hints", user.Hints, 0, RangeRepair::kCountMax, kNewProfileHints);
  repair.Check("Shuffle", user.Shuffle, 0, RangeRepair::kCountMax, 0);
  repair.Check("Theme", user.Theme, 1, kThemeCount, 1);
  repair.Check("enterHomeTimes", user.enterHomeTimes, 0, RangeRepair::kCountMax, 0);
  repair.Check("finishDailyTimes", user.finishDailyTimes, 0, kDailyTimesWrap, 0);
  // A task is a daily level: the day's counter (the home screen) or a date's level (the calendar); a bad
  // one becomes the counter's.
  const int taskId = user.finishDailyTimes >= 1 ? user.finishDailyTimes : 1;
  for (auto [name, task] :
       {std::pair{"dailyEasyTask", &user.dailyEasyTask}, std::pair{"dailyNormalTask", &user.dailyNormalTask},
        std::pair{"dailyHardTask", &user.dailyHardTask}}) {
    if (!*task) continue;
    repair.Check(std::string(name) + ".id", (*task)->id, 1, kDailyLevelCount, taskId);
    repair.Check(std::string(name) + ".levelState", (*task)->levelState, Define::LevelState::unLock);
  }
  repair.Report(kSaveKey);
}

void DataGameUser::Save() {
  if (auto* store = GameSaveData::Instance()) store->Save(kSaveKey, dataGameUserSave);
}

void DataGameUser::SetUserTheme(int theme) {
  dataGameUserSave.Theme = theme;
  Save();
}

// Call this no more than once a day: a second call finds today equal to last, which does not count
// as consecutive, and sets the streak back to 1.
void DataGameUser::SetUserLoginTime() {
  const int today = Today();
  const int last = dataGameUserSave.loginTime;
  int& streak = dataGameUserSave.continuousLoginTimes;
  // Days of the month only: the last day of a 28- to 31-day month followed by the 1st also continues.
  const bool consecutive = today == last + 1 || last == today + 27 || last == today + 28 ||
                           last == today + 29 || last == today + 30;
  if (streak == 0) {
    streak = 1;
  } else if (consecutive) {
    // After seven days in a row the next one counts as 1 again.
    if (++streak > 7) streak = 1;
  } else {
    streak = 1;
  }
  dataGameUserSave.loginTime = today;
  Save();
}

bool DataGameUser::CanShare() const {
  return Today() != dataGameUserSave.shareTime;
}

void DataGameUser::SetUserShareTime() {
  dataGameUserSave.shareTime = Today();
  dataGameUserSave.shareTimes += 1;
  Save();
}

// A negative amount subtracts. Nothing is clamped here, so keeping the stock at zero or above is
// up to the caller.
void DataGameUser::AddUserHints(int hintsnum) {
  dataGameUserSave.Hints += hintsnum;
  Save();
}

void DataGameUser::AddUserShuffle(int shuffle) {
  dataGameUserSave.Shuffle += shuffle;
  Save();
}

void DataGameUser::SetEnterHomeTimes(int i) {
  if (i == 0) {
    dataGameUserSave.enterHomeTimes = 0;
  } else {
    dataGameUserSave.enterHomeTimes += i;
  }
  Save();
}

void DataGameUser::SetUserEasyDailyTask(const DataGameLevelSave& level) {
  dataGameUserSave.dailyEasyTask = level;
  Save();
}
void DataGameUser::SetUserNormalDailyTask(const DataGameLevelSave& level) {
  dataGameUserSave.dailyNormalTask = level;
  Save();
}
void DataGameUser::SetUserHardDailyTask(const DataGameLevelSave& level) {
  dataGameUserSave.dailyHardTask = level;
  Save();
}

// Points into the profile; a change made through it is written only at the next save.
DataGameLevelSave* DataGameUser::GetUserEasyDailyTask() {
  return Task(dataGameUserSave.dailyEasyTask);
}
DataGameLevelSave* DataGameUser::GetUserNormalDailyTask() {
  return Task(dataGameUserSave.dailyNormalTask);
}
DataGameLevelSave* DataGameUser::GetUserHardDailyTask() {
  return Task(dataGameUserSave.dailyHardTask);
}

void DataGameUser::FinishTask(std::optional<DataGameLevelSave>& task, const char* which) {
  if (!task) {
    engine::Log::Error(std::string("DataGameUser: no ") + which + " daily task to finish; nothing changed");
    return;
  }
  task->levelState = Define::LevelState::isFinish;
  Save();
}
void DataGameUser::FinishEasyDailyTaskState() {
  FinishTask(dataGameUserSave.dailyEasyTask, "easy");
}
void DataGameUser::FinishNormalDailyTaskState() {
  FinishTask(dataGameUserSave.dailyNormalTask, "normal");
}
void DataGameUser::FinishHardDailyTaskState() {
  FinishTask(dataGameUserSave.dailyHardTask, "hard");
}

// Increments first, then compares: 119 becomes 120 and stays, 120 becomes 121 and goes to 1.
void DataGameUser::FinishDailyTimesPlus() {
  if (++dataGameUserSave.finishDailyTimes > kDailyTimesWrap) dataGameUserSave.finishDailyTimes = 1;
  Save();
}
