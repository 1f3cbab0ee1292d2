/*
 * Tests a seeded random generator: equal seeds give equal sequences, integer ranges leave out
 * their upper bound, and float ranges may include it. Fixed seeds make the statistical checks
 * repeatable, so a failure points to a changed algorithm and not to bad luck. The shared instance
 * is reseeded before use because its state lasts across tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedGivesTheSameSequenceAndReseedingRestartsIt) {
  Random a(12345);
  Random b(12345);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) {
    int value = a.Range(0, 1000);
    first.push_back(value);
    EXPECT_EQ(value, b.Range(0, 1000));
  }
  a.Seed(12345);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), first[i]);
  EXPECT_EQ(a.CurrentSeed(), 12345u);
  Random c(12346);
  int differences = 0;
  for (int i = 0; i < 100; ++i) differences += c.Range(0, 1000) != first[i];
  // Two unrelated draws from 1000 values agree about once in 1000 times, so nearly all 100 pairs
  // should differ and 50 is a lenient limit.
  EXPECT_GT(differences, 50);
}

TEST(RandomTest, TheFullSixtyFourBitSeedMatters) {
  // The seeds differ only in bit 40, so a generator that kept just the low 32 bits would give
  // equal sequences.
  Random low(1);
  Random high((1ull << 40) | 1);
  int differences = 0;
  for (int i = 0; i < 20; ++i) differences += low.Next() != high.Next();
  EXPECT_EQ(differences, 20);
}

TEST(RandomTest, IntegerRangeIsHalfOpenAndReachesEveryValue) {
  Random random(7);
  std::map<int, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    int value = random.Range(-3, 3);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 3);
    ++counts[value];
  }
  ASSERT_EQ(counts.size(), 6u);
  for (auto& [value, count] : counts) {
    // 10000 expected per value; five standard deviations is about 456.
    EXPECT_NEAR(count, draws / 6, 500) << value;
  }
}

TEST(RandomTest, IntegerRangeEdgeCases) {
  Random random(99);
  struct Case {
    // When max is not above min, the result is min, even if the bounds are in reverse order.
    int min, max, expected;
  } degenerate[] = {{5, 5, 5}, {5, 4, 5}, {0, -10, 0}, {INT_MAX, INT_MIN, INT_MAX}};
  for (const Case& c : degenerate)
    EXPECT_EQ(random.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(random.Range(7, 8), 7);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 2^32 - 1, which overflows an int, so it has to be computed in a
    // wider or unsigned type.
    int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatRangeStaysInsideTheClosedInterval) {
  Random random(3);
  struct Case {
    // Reversed bounds are allowed for floats. Near 1e6 neighbouring floats lie 0.0625 apart, so
    // rounding could easily push a result past a bound.
    float min, max;
  } cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {10.0f, 10.5f}, {3.0f, -3.0f}, {1e6f, 1e6f + 64.0f}};
  for (const Case& c : cases) {
    float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
      float value = random.Range(c.min, c.max);
      ASSERT_GE(value, lo);
      ASSERT_LE(value, hi);
      sum += value;
    }
    // The mean of 20000 even draws strays by about 0.2% of the width, so 2% leaves ample room.
    EXPECT_NEAR(sum / 20000, (c.min + c.max) / 2.0, (hi - lo) * 0.02) << c.min << ".." << c.max;
  }
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
  // An infinite bound yields min, while NaN is passed through.
  EXPECT_EQ(random.Range(0.0f, INFINITY), 0.0f);
  EXPECT_TRUE(std::isnan(random.Range(NAN, 1.0f)));
}

TEST(RandomTest, ValueCoversZeroToOne) {
  Random random(11);
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    lowest = std::fmin(lowest, value);
    highest = std::fmax(highest, value);
  }
  // About 200 of the 200000 draws should fall below 0.001, and as many above 0.999.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(RandomTest, SharedInstanceIsOneObjectAndSeedable) {
  EXPECT_EQ(&Random::Shared(), &Random::Shared());
  Random::Shared().Seed(42);
  int first = Random::Shared().Range(0, 1 << 30);
  Random::Shared().Seed(42);
  EXPECT_EQ(Random::Shared().Range(0, 1 << 30), first);
  Random own(42);
  EXPECT_EQ(own.Range(0, 1 << 30), first);
}

}  // namespace
}  // namespace engine
