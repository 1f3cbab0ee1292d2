/*
 * Tests the calendar arithmetic behind LocalDateTime: building a checked value, converting to and
 * from seconds since 1970, adding and counting days, and reading and writing text. Known dates and
 * the system's own calendar serve as references. Functions that can fail return false and must
 * leave their output argument as it was, which the refusal tests check by comparing it with a copy
 * taken beforehand.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/platform/LocalDateTime.h"

namespace engine {
namespace {

// Builds the values used in the tables below. It uses EXPECT because gtest's ASSERT macros cannot
// be used in a function that returns a value, so a bad date is reported and the test goes on.
LocalDateTime Make(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
  LocalDateTime out;
  EXPECT_TRUE(MakeLocalDateTime(y, m, d, h, min, s, out)) << y << "-" << m << "-" << d;
  return out;
}

TEST(LocalDateTimeTest, DaysInMonthFollowsTheGregorianLeapRule) {
  // Century years are leap years only when divisible by 400, so 2000 has 29 days in February while
  // 1900 and 2100 have 28. A month outside 1 to 12 gives 0 days.
  struct Case {
    int year, month, days;
  } cases[] = {{2023, 1, 31},  {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
               {2100, 2, 28},  {2023, 4, 30}, {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30},
               {2023, 12, 31}, {2023, 7, 31}, {2023, 0, 0},  {2023, 13, 0}};
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(LocalDateTimeTest, DayOfWeekAndDayOfYearOfKnownDates) {
  // Weekdays run from 0 for Sunday to 6 for Saturday, and the day of the year starts at 1. For 1
  // March 2024 that is 31 + 29 + 1 = 61, one more than in 2023.
  struct Case {
    int y, m, d, weekday, yearDay;
  } cases[] = {
      {1970, 1, 1, 4, 1},  {2000, 1, 1, 6, 1},     {2000, 2, 29, 2, 60},   {2024, 3, 1, 5, 61},
      {2023, 3, 1, 3, 60}, {2024, 12, 31, 2, 366}, {2023, 12, 31, 0, 365}, {1969, 12, 31, 3, 365},
      {1, 1, 1, 1, 1},     {9999, 12, 31, 5, 365},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayOfWeek(c.y, c.m, c.d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(DayOfYear(c.y, c.m, c.d), c.yearDay) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(LocalDateTimeTest, MatchesTheSystemCalendarOverManyDays) {
  // timegm/gmtime_r are an independent reference for the civil-day arithmetic.
  for (int64_t days = -800000; days <= 800000; days += 997) {
    // The added 3723 s are 1 h 2 min 3 s, a time of day that must hold for negative days too. Day
    // -1 gives -82677 s, which has to round down to 01:02:03 on 31 December 1969 and not toward
    // zero. The loop reaches back before year 1, which MakeLocalDateTime refuses but this
    // conversion must handle. A step of 997 days moves the weekday by 3, so the samples pass
    // through all seven.
    std::time_t t = static_cast<std::time_t>(days * 86400 + 3723);
    std::tm tm{};
    ASSERT_NE(gmtime_r(&t, &tm), nullptr);
    LocalDateTime ours = FromSecondsSinceEpoch(days * 86400 + 3723);
    ASSERT_EQ(ours.year, tm.tm_year + 1900) << days;
    ASSERT_EQ(ours.month, tm.tm_mon + 1) << days;
    ASSERT_EQ(ours.day, tm.tm_mday) << days;
    ASSERT_EQ(ours.dayOfWeek, tm.tm_wday) << days;
    ASSERT_EQ(ours.dayOfYear, tm.tm_yday + 1) << days;
    ASSERT_EQ(ours.hour, 1);
    ASSERT_EQ(ours.minute, 2);
    ASSERT_EQ(ours.second, 3);
    ASSERT_EQ(SecondsSinceEpoch(ours), days * 86400 + 3723);
  }
}

TEST(LocalDateTimeTest, MakeRefusesOutOfRangeFields) {
  LocalDateTime out = Make(2020, 5, 5);
  const LocalDateTime before = out;
  // Each row has one field just outside its range. Hour 24 and second 60 are refused, so there is
  // no end-of-day form and no leap second, and years run from 1 to 9999.
  struct Case {
    int y, m, d, h, min, s;
  } bad[] = {{2023, 2, 29, 0, 0, 0}, {2023, 13, 1, 0, 0, 0}, {2023, 0, 1, 0, 0, 0},  {2023, 4, 31, 0, 0, 0},
             {2023, 1, 0, 0, 0, 0},  {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, 60},
             {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2023, 1, 1, -1, 0, 0}};
  for (const Case& c : bad) {
    EXPECT_FALSE(MakeLocalDateTime(c.y, c.m, c.d, c.h, c.min, c.s, out)) << c.y << "-" << c.m << "-" << c.d;
  }
  EXPECT_EQ(out, before);
}

TEST(LocalDateTimeTest, AddDaysCrossesMonthsYearsAndLeapDays) {
  // The time of day is carried over unchanged. For 31 January 2023 plus 30 days, 28 days lead to
  // 28 February and the other two to 2 March.
  struct Case {
    LocalDateTime from;
    int days;
    LocalDateTime to;
  } cases[] = {
      {Make(2024, 2, 28, 13, 14, 15), 1, Make(2024, 2, 29, 13, 14, 15)},
      {Make(2023, 2, 28, 8), 1, Make(2023, 3, 1, 8)},
      {Make(2023, 12, 31, 23, 59, 59), 1, Make(2024, 1, 1, 23, 59, 59)},
      {Make(2024, 1, 1), -1, Make(2023, 12, 31)},
      {Make(2024, 3, 1), -1, Make(2024, 2, 29)},
      {Make(2023, 1, 31), 30, Make(2023, 3, 2)},
      {Make(2020, 6, 15), 0, Make(2020, 6, 15)},
      {Make(2000, 1, 1), 366, Make(2001, 1, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddDays(c.from, c.days), c.to) << FormatLocalDateTime(c.from) << " + " << c.days;
  }
}

TEST(LocalDateTimeTest, DaysBetweenCountsCalendarDatesNotElapsedHours) {
  // Only two minutes pass here, but the date changes, so the result is 1. The sign is that of the
  // second date minus the first.
  EXPECT_EQ(DaysBetween(Make(2024, 1, 1, 23, 59), Make(2024, 1, 2, 0, 1)), 1);
  EXPECT_EQ(DaysBetween(Make(2024, 1, 2, 0, 1), Make(2024, 1, 1, 23, 59)), -1);
  EXPECT_EQ(DaysBetween(Make(2024, 5, 5, 1), Make(2024, 5, 5, 23)), 0);
  EXPECT_EQ(DaysBetween(Make(2023, 1, 1), Make(2024, 1, 1)), 365);
  EXPECT_EQ(DaysBetween(Make(2024, 1, 1), Make(2025, 1, 1)), 366);
  EXPECT_EQ(DaysBetween(Make(1969, 12, 31), Make(1970, 1, 1)), 1);
}

TEST(LocalDateTimeTest, SecondsSinceEpochCountsWallClockAsUtc) {
  EXPECT_EQ(SecondsSinceEpoch(Make(1970, 1, 1)), 0);
  EXPECT_EQ(SecondsSinceEpoch(Make(2001, 9, 9, 1, 46, 40)), 1000000000);
  EXPECT_EQ(SecondsSinceEpoch(Make(1969, 12, 31, 23, 59, 59)), -1);
  // Negative seconds must round down to the day before; rounding toward zero would land on 1
  // January 1970.
  EXPECT_EQ(FromSecondsSinceEpoch(-1), Make(1969, 12, 31, 23, 59, 59));
}

TEST(LocalDateTimeTest, ParseReadsWellFormedText) {
  struct Case {
    const char* text;
    LocalDateTime expected;
  } cases[] = {
      {"2024-02-29T23:59", Make(2024, 2, 29, 23, 59)},
      {"1970-01-01T00:00", Make(1970, 1, 1)},
      {"2023-07-04T09:05:07", Make(2023, 7, 4, 9, 5, 7)},
      {"0001-01-01T00:00", Make(1, 1, 1)},
  };
  for (const Case& c : cases) {
    LocalDateTime out;
    std::string error;
    ASSERT_TRUE(ParseLocalDateTime(c.text, out, &error)) << c.text << ": " << error;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

// The shape is checked apart from the ranges, so the message tells which one failed. A sign is not
// taken as a digit. One stray character after the minutes gives the general message, while three
// that do not form ":SS" give the one about seconds.
TEST(LocalDateTimeTest, ParseRefusesMalformedTextAndSaysWhy) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "expected YYYY-MM-DDTHH:MM"},
      {"2024-02-30T10:00", "day out of range"},
      {"2023-02-29T10:00", "day out of range"},
      {"2024-13-01T10:00", "month out of range"},
      {"2024-00-01T10:00", "month out of range"},
      {"2024-01-01T24:00", "hour out of range"},
      {"2024-01-01T23:60", "minute out of range"},
      {"2024-01-01T23:59:60", "second out of range"},
      {"0000-01-01T00:00", "year out of range"},
      {"2024-01-01 10:00", "expected YYYY-MM-DDTHH:MM"},
      {"2024/01/01T10:00", "expected YYYY-MM-DDTHH:MM"},
      {"2024-1-01T10:00", "expected YYYY-MM-DDTHH:MM"},
      {"+024-01-01T10:00", "expected YYYY-MM-DDTHH:MM"},
      {"2024-01-01T10:00Z", "expected YYYY-MM-DDTHH:MM"},
      {"2024-01-01T10:00:5x", "expected :SS after the minutes"},
      {"2024-01-01T10:00;05", "expected :SS after the minutes"},
      {"2024-01-01T1a:00", "expected YYYY-MM-DDTHH:MM"},
  };
  for (const Case& c : cases) {
    // A value unlike the parsed texts makes a partly written result show up in the comparison
    // below.
    LocalDateTime out = Make(2000, 1, 1);
    const LocalDateTime before = out;
    std::string error;
    EXPECT_FALSE(ParseLocalDateTime(c.text, out, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(out, before) << c.text;
  }
  LocalDateTime out;
  // The explicit length keeps the zero byte in the view as a 17th character. Read as a C string,
  // the text would end after 16 characters and be valid. The error argument may be left out.
  EXPECT_FALSE(ParseLocalDateTime(std::string_view("2024-01-01T10:00\0", 17), out));
}

TEST(LocalDateTimeTest, FormatIsReadBackByParse) {
  LocalDateTime value = Make(987, 6, 5, 4, 3, 2);
  // The year is padded to four digits, without which the parser would refuse the text.
  EXPECT_EQ(FormatLocalDateTime(value), "0987-06-05T04:03:02");
  LocalDateTime back;
  ASSERT_TRUE(ParseLocalDateTime(FormatLocalDateTime(value), back));
  EXPECT_EQ(back, value);
}

}  // namespace
}  // namespace engine
