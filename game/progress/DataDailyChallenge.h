// The daily challenge's calendar data: the records of the month the run started in and of the month
// before it, and the day selected on the calendar. Look-ups pick a record by month number only (the
// current month's when it matches, else the previous month's). A single-instance manager, made at the
// first use in a run; the two records stay those of that moment for the whole run. Main thread.
#pragma once

#include <string>

#include "engine/platform/LocalDateTime.h"
#include "engine/scene/Singleton.h"
#include "game/progress/DataDailyChallengeSave.h"

class DataDailyChallenge : public engine::Singleton<DataDailyChallenge> {
  ENGINE_COMPONENT(DataDailyChallenge, "DataDailyChallenge")

 public:
  // The day selected on the calendar; the moment of creation until the calendar selects another.
  engine::LocalDateTime selectedDate;

  void Awake() override;

  const DataDailyChallengeSave& thisMonthSave() const { return thisMonthSave_; }
  const DataDailyChallengeSave& lastMonthSave() const { return lastMonthSave_; }

  // The current month's record when month is its month, otherwise the previous month's.
  DataDailyChallengeSave& GetDataDailyChallengeSave(int month);
  DataDailyChallengeSave& GetSelectedData() { return GetDataDailyChallengeSave(selectedDate.month); }
  // 1 won, 0 not won; 0 with a log line for a day outside the chosen record.
  int GetStateByDateTime(int month, int day);
  // Whether the award of that won day has been shown; false with a log line when out of range.
  bool GetStateByShowCrown(int month, int day);
  void SetWinCurrentSelectedDaily();
  // Marks the award of date's day; nothing (and no save) when it is already marked.
  void SetHaveShowCrown(const engine::LocalDateTime& date, bool isShow);
  // "2026 December 22": year, full month name, two-digit day.
  std::string GetSelectedDateString() const;

  // "January".."December" for 1..12, "" otherwise.
  static std::string MonthName(int month);
  // The same wall-clock time one calendar month earlier (January goes to December of the year before);
  // the day is kept when that month has it, else its last day.
  static engine::LocalDateTime PreviousMonth(const engine::LocalDateTime& date);

 private:
  DataDailyChallengeSave LoadMonth(int year, int month);

  DataDailyChallengeSave thisMonthSave_;
  DataDailyChallengeSave lastMonthSave_;
};
