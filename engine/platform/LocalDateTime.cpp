/*
 * Does calendar arithmetic on plain date-time values, with no time zones or daylight saving. Dates
 * are turned into a count of days since 1970-01-01 and back, so week days, differences and shifts
 * become integer work on that count. Making and parsing a value check its ranges first; the
 * arithmetic does not, and expects a valid date.
 */
#include "engine/platform/LocalDateTime.h"

#include <cstdio>

namespace engine {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where C++ rounds toward zero: -1 / 86400 is 0, but this gives -1, so the second
// before 1970 falls on the day before.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value) {
  if (pos + count > text.size()) return false;
  int result = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  value = result;
  return true;
}

bool Fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Gives 0 for a month outside 1 to 12, so that no day passes as valid in it.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

// Howard Hinnant's days_from_civil: exact for the whole proleptic Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day comes last. For 2024-02-29: y 2023, era 5, yoe 23, mp 11, doy 365, doe 8765, result
  // 19782.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;
  // (153 * mp + 2) / 5 is the number of days before the month, counted from March: 31 for April,
  // 61 for May.
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years; 719468 is the value the sum has for 1970-01-01,
  // which makes that day 0.
  return era * 146097 + doe - 719468;
}

LocalDateTime CivilFromDays(int64_t days) {
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on the last day of an
  // era: doe 146096 gives 145999 / 365 = 399, not 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Back from March-based months: mp 0 is March, 9 is December, 10 is January, 11 is February.
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  // Day 0 was a Thursday, hence the 4 with Sunday as 0. Rounding down keeps the result in 0 to 6
  // before 1970 too.
  out.dayOfWeek = static_cast<int>(days + 4 - FloorDiv(days + 4, 7) * 7);
  out.dayOfYear = DayOfYear(out.year, out.month, out.day);
  return out;
}

int DayOfWeek(int year, int month, int day) {
  int64_t days = DaysFromCivil(year, month, day);
  return static_cast<int>(days + 4 - FloorDiv(days + 4, 7) * 7);
}

int DayOfYear(int year, int month, int day) {
  return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

// Does not look at dayOfWeek and dayOfYear, so a value can pass with these two out of step with
// the date.
bool IsValidLocalDateTime(const LocalDateTime& v) {
  return v.year >= 1 && v.year <= 9999 && v.month >= 1 && v.month <= 12 && v.day >= 1 &&
         v.day <= DaysInMonth(v.year, v.month) && v.hour >= 0 && v.hour <= 23 && v.minute >= 0 &&
         v.minute <= 59 && v.second >= 0 && v.second <= 59;
}

bool MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second, LocalDateTime& out) {
  LocalDateTime value;
  value.year = year;
  value.month = month;
  value.day = day;
  value.hour = hour;
  value.minute = minute;
  value.second = second;
  // Checked before the derived fields are worked out; on false `out` stays as it was.
  if (!IsValidLocalDateTime(value)) return false;
  value.dayOfWeek = DayOfWeek(year, month, day);
  value.dayOfYear = DayOfYear(year, month, day);
  out = value;
  return true;
}

int64_t SecondsSinceEpoch(const LocalDateTime& v) {
  return DaysFromCivil(v.year, v.month, v.day) * kSecondsPerDay + v.hour * 3600 + v.minute * 60 + v.second;
}

LocalDateTime FromSecondsSinceEpoch(int64_t seconds) {
  // Rounded down so that `rest` is 0 to 86399 for negative input too: -1 gives day -1 and rest
  // 86399, which is 1969-12-31 23:59:59.
  int64_t days = FloorDiv(seconds, kSecondsPerDay);
  int64_t rest = seconds - days * kSecondsPerDay;
  LocalDateTime out = CivilFromDays(days);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

// Carries over months and leap days: 2024-02-28 plus 2 is 2024-03-01. The time of day is kept as
// it is.
LocalDateTime AddDays(const LocalDateTime& value, int days) {
  LocalDateTime out = CivilFromDays(DaysFromCivil(value.year, value.month, value.day) + days);
  out.hour = value.hour;
  out.minute = value.minute;
  out.second = value.second;
  return out;
}

// Counts calendar days, not spans of 24 hours: 23:59 to 00:01 the next day is 1. Negative when
// `to` is the earlier date.
int DaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return static_cast<int>(DaysFromCivil(to.year, to.month, to.day) -
                          DaysFromCivil(from.year, from.month, from.day));
}

bool ParseLocalDateTime(std::string_view text, LocalDateTime& out, std::string* error) {
  // Layout: YYYY-MM-DDTHH:MM[:SS]
  if (text.size() != 16 && text.size() != 19) return Fail(error, "expected YYYY-MM-DDTHH:MM");
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length test above keeps each fixed index inside the text.
  if (!ReadDigits(text, 0, 4, year) || text[4] != '-' || !ReadDigits(text, 5, 2, month) || text[7] != '-' ||
      !ReadDigits(text, 8, 2, day) || text[10] != 'T' || !ReadDigits(text, 11, 2, hour) || text[13] != ':' ||
      !ReadDigits(text, 14, 2, minute)) {
    return Fail(error, "expected YYYY-MM-DDTHH:MM");
  }
  if (text.size() == 19 && (text[16] != ':' || !ReadDigits(text, 17, 2, second))) {
    return Fail(error, "expected :SS after the minutes");
  }
  if (year < 1) return Fail(error, "year out of range");
  // Tested before the day, or a bad month would be reported as a bad day.
  if (month < 1 || month > 12) return Fail(error, "month out of range");
  if (day < 1 || day > DaysInMonth(year, month)) return Fail(error, "day out of range");
  // Upper bounds are enough here, since ReadDigits accepts no sign.
  if (hour > 23) return Fail(error, "hour out of range");
  if (minute > 59) return Fail(error, "minute out of range");
  if (second > 59) return Fail(error, "second out of range");
  return MakeLocalDateTime(year, month, day, hour, minute, second, out);
}

std::string FormatLocalDateTime(const LocalDateTime& v) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", v.year, v.month, v.day, v.hour,
                v.minute, v.second);
  // For a valid value this is 19 characters, which ParseLocalDateTime reads back.
  return buffer;
}

}  // namespace engine
