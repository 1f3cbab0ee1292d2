/*
 * Keeps two monthly win records in memory and answers the calendar's questions from them. Awake
 * fills both from the store, or creates them, so it must run before the look-ups. A look-up picks
 * a record by month, lets CheckDay test the day, and only then reads entry day - 1. Changes go
 * through the record's own setters, which save it.
 */
#include "game/progress/DataDailyChallenge.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "game/progress/GameSaveData.h"
#include "game/progress/RangeRepair.h"

void DataDailyChallenge::Awake() {
  // The clock is read once, so the selected day and both months agree even when midnight passes
  // during loading.
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  selectedDate = now;
  const engine::LocalDateTime previous = PreviousMonth(now);
  thisMonthSave_ = LoadMonth(now.year, now.month);
  lastMonthSave_ = LoadMonth(previous.year, previous.month);
}

DataDailyChallengeSave DataDailyChallenge::LoadMonth(int year, int month) {
  const std::string key = DataDailyChallengeSave::KeyOf(year, month);
  const int days = engine::DaysInMonth(year, month);
  auto* store = GameSaveData::Instance();
  auto loaded = store ? store->LoadOrSetAside<DataDailyChallengeSave>(key) : std::nullopt;
  // With nothing loaded, a fresh record is saved at once, so the month has its key before the
  // first win.
  if (!loaded) {
    DataDailyChallengeSave made(year, month, days);
    made.Save();
    return made;
  }
  // A record is only ever written by this store; one whose lists do not fit its month (an edited or
  // damaged file) keeps what it holds and is completed to the month's length, so no day is refused.
  DataDailyChallengeSave& record = *loaded;
  // Entries outside 0 to 1 go back to 0: a stored 5 counts as not won.
  RangeRepair repair;
  for (size_t d = 0; d < record.dayRecords.size(); ++d) {
    repair.Check("dayRecords[" + std::to_string(d) + "]", record.dayRecords[d], 0, 1, 0);
  }
  if (repair.Report(key)) record.Save();
  const size_t want = static_cast<size_t>(days);
  // Missing days are added but extra ones stay: 28 entries for a 31-day month gain three zeros,
  // while 31 entries for a 30-day month remain 31. The crown list then takes the day list's
  // length, because CheckDay measures only the day list before either is indexed.
  if (record.dailySaveStr != key || record.year != year || record.month != month ||
      record.dayRecords.size() < want || record.isShowCrown.size() != record.dayRecords.size()) {
    engine::Log::Warning("DataDailyChallenge: record " + key + " does not fit its month; completed");
    record.dailySaveStr = key;
    record.year = year;
    record.month = month;
    if (record.dayRecords.size() < want) record.dayRecords.resize(want, 0);
    record.isShowCrown.resize(record.dayRecords.size(), false);
    record.Save();
  }
  return record;
}

// Callers must keep to the two loaded months: with March and February loaded, asking for July
// gives February's record.
DataDailyChallengeSave& DataDailyChallenge::GetDataDailyChallengeSave(int month) {
  return month == thisMonthSave_.month ? thisMonthSave_ : lastMonthSave_;
}

int DataDailyChallenge::GetStateByDateTime(int month, int day) {
  const DataDailyChallengeSave& record = GetDataDailyChallengeSave(month);
  if (!record.CheckDay(day, "GetStateByDateTime")) return 0;
  return std::min(record.dayRecords[static_cast<size_t>(day - 1)], 1);
}

bool DataDailyChallenge::GetStateByShowCrown(int month, int day) {
  const DataDailyChallengeSave& record = GetDataDailyChallengeSave(month);
  if (!record.CheckDay(day, "GetStateByShowCrown")) return false;
  return record.isShowCrown[static_cast<size_t>(day - 1)];
}

void DataDailyChallenge::SetWinCurrentSelectedDaily() {
  GetSelectedData().SetDailyWin(selectedDate.day);
}

void DataDailyChallenge::SetHaveShowCrown(const engine::LocalDateTime& date, bool isShow) {
  DataDailyChallengeSave& record = GetDataDailyChallengeSave(date.month);
  if (!record.CheckDay(date.day, "SetHaveShowCrown")) return;
  // A marked day stays marked here, even when isShow is false.
  if (record.isShowCrown[static_cast<size_t>(date.day - 1)]) return;
  record.SetShowCrown(date.day, isShow);
}

std::string DataDailyChallenge::GetSelectedDateString() const {
  char day[8];
  std::snprintf(day, sizeof day, "%02d", selectedDate.day);
  char year[8];
  std::snprintf(year, sizeof year, "%04d", selectedDate.year);
  return std::string(year) + " " + MonthName(selectedDate.month) + " " + day;
}

std::string DataDailyChallenge::MonthName(int month) {
  static const std::array<const char*, 12> kNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
  return month >= 1 && month <= 12 ? kNames[static_cast<size_t>(month - 1)] : "";
}

engine::LocalDateTime DataDailyChallenge::PreviousMonth(const engine::LocalDateTime& date) {
  const int year = date.month == 1 ? date.year - 1 : date.year;
  const int month = date.month == 1 ? 12 : date.month - 1;
  // The earlier month may be shorter: March 31, 2026 gives min(31, 28), so February 28.
  const int day = std::min(date.day, engine::DaysInMonth(year, month));
  engine::LocalDateTime out = date;
  engine::MakeLocalDateTime(year, month, day, date.hour, date.minute, date.second, out);
  return out;
}
