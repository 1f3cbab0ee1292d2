// The owner of the player's profile ("DataGameUserSave"): hints, shuffles, theme, the login streak, the
// share day, home visits and the daily counter and tasks. A single-instance manager; every setter saves
// the whole record at once. Days are days of the month on the local clock. Main thread.
#pragma once

#include "engine/scene/Singleton.h"
#include "game/progress/DataGameUserSave.h"
#include "game/themes/TileThemeTable.h"

class DataGameUser : public engine::Singleton<DataGameUser> {
  ENGINE_COMPONENT(DataGameUser, "DataGameUser")

 public:
  static constexpr const char* kSaveKey = "DataGameUserSave";
  static constexpr int kNewProfileHints = 5;
  static constexpr int kDailyTimesWrap = 120;
  // The daily level numbers a task can name: the home screen's counter (1..kDailyTimesWrap) and the
  // calendar's level of a date, day + 31 per month into its third of the year (up to 4 x 31).
  static constexpr int kDailyLevelCount = 124;
  static constexpr int kThemeCount = TileThemeTable::kCount;  // tile themes 1 to kThemeCount

  DataGameUserSave dataGameUserSave;

  void Awake() override;
  // The profile a first start begins with (also for a program that writes the record before the game).
  static DataGameUserSave NewProfile();

  DataGameUserSave& GetDataGameUser() { return dataGameUserSave; }
  void SetUserTheme(int theme);
  // Advances or restarts the streak (1..7) by comparing today with the last login day, then stores today.
  void SetUserLoginTime();
  bool CanShare() const;
  void SetUserShareTime();
  void AddUserHints(int hintsnum);
  void AddUserShuffle(int shuffle);
  // 0 clears the count; any other value is added.
  void SetEnterHomeTimes(int i);
  int GetEnterHomeTimes() const { return dataGameUserSave.enterHomeTimes; }
  int GetContinuouseLoginTimes() const { return dataGameUserSave.continuousLoginTimes; }

  void SetUserEasyDailyTask(const DataGameLevelSave& level);
  void SetUserNormalDailyTask(const DataGameLevelSave& level);
  void SetUserHardDailyTask(const DataGameLevelSave& level);
  // Null while the task is absent.
  DataGameLevelSave* GetUserEasyDailyTask();
  DataGameLevelSave* GetUserNormalDailyTask();
  DataGameLevelSave* GetUserHardDailyTask();
  void FinishEasyDailyTaskState();
  void FinishNormalDailyTaskState();
  void FinishHardDailyTaskState();
  // 1..120, wrapping from 120 to 1.
  void FinishDailyTimesPlus();

 private:
  void Save();
  void RepairRanges();
  void FinishTask(std::optional<DataGameLevelSave>& task, const char* which);
  static DataGameLevelSave* Task(std::optional<DataGameLevelSave>& task) { return task ? &*task : nullptr; }
};
