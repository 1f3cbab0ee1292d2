/*
 * Tests the modes of LocalClock and what moves the time in each. A fixed clock stands still, a
 * simulated one moves by the seconds fed to Advance, and the other two follow real time. The tests
 * set a mode first, then advance, then compare the formatted time or the seconds since the epoch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/platform/LocalClock.h"

namespace engine {
namespace {

TEST(LocalClockTest, FixedClockNeverMoves) {
  LocalClock clock;
  ASSERT_TRUE(clock.SetFixed(2024, 2, 29, 23, 59, 30));
  clock.Advance(3600);
  LocalDateTime now = clock.Now();
  EXPECT_EQ(FormatLocalDateTime(now), "2024-02-29T23:59:30");
  // Weekdays count from Sunday as 0, so 4 is Thursday; day 60 is 31 days of January plus 29.
  EXPECT_EQ(now.dayOfWeek, 4);
  EXPECT_EQ(now.dayOfYear, 60);
  EXPECT_EQ(clock.CurrentMode(), LocalClock::Mode::Fixed);
}

TEST(LocalClockTest, RefusesAnInvalidFixedMomentAndKeepsTheOldOne) {
  LocalClock clock;
  ASSERT_TRUE(clock.SetFixed(2023, 5, 6, 7, 8, 9));
  EXPECT_FALSE(clock.SetFixed(2023, 2, 29, 0, 0, 0));
  EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2023-05-06T07:08:09");
}

TEST(LocalClockTest, SimulatedClockAdvancesWithTheFedSecondsAcrossMidnight) {
  LocalClock clock;
  LocalDateTime start;
  ASSERT_TRUE(MakeLocalDateTime(2023, 12, 31, 23, 59, 58, start));
  clock.SetStart(start, LocalClock::Mode::Simulated);
  EXPECT_EQ(clock.Now(), start);
  // Sixty frames of 1/60 s add up to one second even though each is a fraction.
  for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60.0);
  // The clock has to carry fractions between calls; dropping them in each frame would leave it at
  // 23:59:58.
  EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2023-12-31T23:59:59");
  clock.Advance(1.5);
  // The total fed is now 2.5 s, so two whole seconds show and the half stays hidden.
  EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2024-01-01T00:00:00");
  EXPECT_EQ(clock.Now().dayOfYear, 1);
  clock.Advance(-100);  // a clock does not go back
  EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2024-01-01T00:00:00");
}

TEST(LocalClockTest, RealFromStartMovesWithRealTimeOnly) {
  LocalClock clock;
  LocalDateTime start;
  ASSERT_TRUE(MakeLocalDateTime(2030, 1, 1, 12, 0, 0, start));
  clock.SetStart(start, LocalClock::Mode::RealFromStart);
  clock.Advance(1000);  // ignored: only real time moves this clock
  int64_t elapsed = SecondsSinceEpoch(clock.Now()) - SecondsSinceEpoch(start);
  EXPECT_GE(elapsed, 0);
  // The wide limit allows for a slow machine, yet is far below the 1000 s that Advance would have
  // added.
  EXPECT_LT(elapsed, 60);
}

TEST(LocalClockTest, UtcStampIsLocalMinusTheInjectedOffset) {
  LocalClock clock;
  ASSERT_TRUE(clock.SetFixed(2001, 9, 9, 3, 46, 40));
  // 1000000000 is 01:46:40 UTC on that day, and the fixed time is two hours later. With no offset
  // set, UTC and local seconds agree.
  EXPECT_EQ(clock.LocalSecondsNow(), 1000000000 + 2 * 3600);
  EXPECT_EQ(clock.UtcSecondsNow(), clock.LocalSecondsNow());
  clock.SetUtcOffsetSeconds(2 * 3600);
  EXPECT_EQ(clock.UtcSecondsNow(), 1000000000);
}

TEST(LocalClockTest, RealModeAgreesWithTheSystemClock) {
  LocalClock clock;
  clock.SetReal();
  std::time_t before = std::time(nullptr);
  int64_t utc = clock.UtcSecondsNow();
  LocalDateTime now = clock.Now();
  std::time_t after = std::time(nullptr);
  EXPECT_GE(utc, before);
  EXPECT_LE(utc, after);
  EXPECT_TRUE(IsValidLocalDateTime(now));
  EXPECT_EQ(now.dayOfWeek, DayOfWeek(now.year, now.month, now.day));
  int64_t local = SecondsSinceEpoch(now);
  int64_t offset = clock.UtcOffsetSeconds();
  // The two readings are taken one after the other, so a second may turn between them.
  EXPECT_LE(std::abs(local - offset - utc), 2);
}

}  // namespace
}  // namespace engine
