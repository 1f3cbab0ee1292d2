// A calendar date and wall-clock time on the device (no time zone attached), and the calendar arithmetic
// the daily challenge, records and time stamps need. Plain values and pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..DaysInMonth
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 4;  // 0 = Sunday .. 6 = Saturday (1970-01-01 was a Thursday)
  int dayOfYear = 1;  // 1..366

  bool operator==(const LocalDateTime&) const = default;
};

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// 0 = Sunday .. 6 = Saturday, proleptic Gregorian calendar.
int DayOfWeek(int year, int month, int day);
int DayOfYear(int year, int month, int day);

// True when every field is in range (years 1..9999; derived fields are not checked).
bool IsValidLocalDateTime(const LocalDateTime& value);

// Builds a value with its derived fields filled in; false (and `out` untouched) when out of range.
bool MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second, LocalDateTime& out);

// Days since 1970-01-01 of a calendar date (negative before it), and back.
int64_t DaysFromCivil(int year, int month, int day);
LocalDateTime CivilFromDays(int64_t days);

// Seconds from 1970-01-01T00:00 to the value, counting its wall-clock time as if it were UTC (no time zone
// shift), and back. This is the "local" time stamp; LocalClock gives the UTC one.
int64_t SecondsSinceEpoch(const LocalDateTime& value);
LocalDateTime FromSecondsSinceEpoch(int64_t seconds);

// The same wall-clock time `days` calendar days later (earlier when negative).
LocalDateTime AddDays(const LocalDateTime& value, int days);

// Whole calendar days from `from`'s date to `to`'s date; the time of day is ignored.
int DaysBetween(const LocalDateTime& from, const LocalDateTime& to);

// Reads "YYYY-MM-DDTHH:MM" with optional ":SS". Never throws; on malformed or out-of-range input returns
// false, leaves `out` untouched and, when `error` is given, says what was wrong.
bool ParseLocalDateTime(std::string_view text, LocalDateTime& out, std::string* error = nullptr);

// "YYYY-MM-DDTHH:MM:SS", readable by ParseLocalDateTime.
std::string FormatLocalDateTime(const LocalDateTime& value);

}  // namespace engine
