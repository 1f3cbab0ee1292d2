// One month of the daily challenge as saved under its own key (year then month, e.g. "20263"): which
// days were won and for which won days the award has been shown. Owned by DataDailyChallenge; saved whole
// after every change. A day outside the record's length is refused with a log line. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/store/JsonRecord.h"

struct DataDailyChallengeSave {
  std::string dailySaveStr;
  int year = 0;
  int month = 0;
  std::vector<int> dayRecords;    // day d at d - 1: 0 not won, 1 won
  std::vector<bool> isShowCrown;  // day d at d - 1: the award of that won day was shown

  DataDailyChallengeSave() = default;
  // days entries of 0 and false, under the key of year and month.
  DataDailyChallengeSave(int year, int month, int days);

  // "20263" for March 2026: decimal year and month joined, no leading zeros.
  static std::string KeyOf(int year, int month);

  void Save() const;
  // The entry of day becomes 1 (whatever it was); saved. False, with a log line, for a day out of range.
  bool SetDailyWin(int day);
  bool SetShowCrown(int day, bool isShow);

  // True when 1 <= day <= the number of entries; logs "<what>: day <day> is outside <key> (1..n)" when
  // not.
  bool CheckDay(int day, const char* what) const;
  int DayCount() const { return static_cast<int>(dayRecords.size()); }

  JSON_RECORD(DataDailyChallengeSave, dailySaveStr, year, month, dayRecords, isShowCrown)
};
