/*
 * Builds, checks and stores one month's win and award lists. Both setters follow the same order:
 * check the day, change the entry in memory, then save the whole record under its own key.
 */
#include "game/progress/DataDailyChallengeSave.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/progress/GameSaveData.h"

DataDailyChallengeSave::DataDailyChallengeSave(int year, int month, int days)
    : dailySaveStr(KeyOf(year, month)),
      year(year),
      month(month),
      dayRecords(static_cast<size_t>(std::max(days, 0)), 0),
      isShowCrown(static_cast<size_t>(std::max(days, 0)), false) {}

std::string DataDailyChallengeSave::KeyOf(int year, int month) {
  return std::to_string(year) + std::to_string(month);
}

void DataDailyChallengeSave::Save() const {
  if (auto* store = GameSaveData::Instance()) store->Save(dailySaveStr, *this);
}

// Only the length of dayRecords is tested, so isShowCrown must be at least as long for
// SetShowCrown to index it.
bool DataDailyChallengeSave::CheckDay(int day, const char* what) const {
  if (day >= 1 && day <= DayCount()) return true;
  engine::Log::Error(std::string(what) + ": day " + std::to_string(day) + " is outside " + dailySaveStr +
                     " (1.." + std::to_string(DayCount()) + "); nothing changed");
  return false;
}

bool DataDailyChallengeSave::SetDailyWin(int day) {
  if (!CheckDay(day, "SetDailyWin")) return false;
  // Won stays won: the entry is 1 afterwards whatever it held.
  dayRecords[static_cast<size_t>(day - 1)] = 1;
  Save();
  return true;
}

bool DataDailyChallengeSave::SetShowCrown(int day, bool isShow) {
  if (!CheckDay(day, "SetShowCrown")) return false;
  isShowCrown[static_cast<size_t>(day - 1)] = isShow;
  Save();
  return true;
}
