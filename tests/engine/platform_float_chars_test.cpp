// The C-library stand-ins for the float conversions (the web build's libc++ 13 lacks them) against the
// standard ones: the same values read back, the same text accepted and refused.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/FloatChars.h"

namespace {

TEST(FloatChars, WrittenTextReadsBackAsTheSameValueAndIsAsShortAsTheStandardOne) {
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            1.0 / 3,
                            2.5,
                            -17.25,
                            1e21,
                            1e-7,
                            123456789.125,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
  for (double value : doubles) {
    char ours[64], theirs[64];
    auto a = engine::CFloatToChars(ours, ours + sizeof ours, value);
    auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    ASSERT_EQ(a.ec, std::errc()) << value;
    double back = -1;
    std::from_chars(ours, a.ptr, back);
    EXPECT_EQ(back, value) << std::string(ours, a.ptr);
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << std::string(ours, a.ptr);
    // The same digits: the stand-in may pick the other form (exponent or not), never more digits.
    auto digits = [](const char* p, const char* e) {
      std::string d;
      for (; p != e && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d += *p;
      while (d.size() > 1 && d.front() == '0') d.erase(0, 1);
      while (d.size() > 1 && d.back() == '0') d.pop_back();
      return d;
    };
    EXPECT_EQ(digits(ours, a.ptr), digits(theirs, b.ptr)) << value;
  }
  const float floats[] = {0.1f, 1.0f / 3, 16777216.0f, 3.4e38f, -2.75f, 1e-30f};
  for (float value : floats) {
    char ours[64];
    auto a = engine::CFloatToChars(ours, ours + sizeof ours, value);
    ASSERT_EQ(a.ec, std::errc());
    float back = -1;
    std::from_chars(ours, a.ptr, back);
    EXPECT_EQ(back, value) << std::string(ours, a.ptr);
  }
  // 0.1f is written as 0.1, not as the double nearest to it.
  char text[64];
  auto r = engine::CFloatToChars(text, text + sizeof text, 0.1f);
  EXPECT_EQ(std::string(text, r.ptr), "0.1");
}

TEST(FloatChars, TooSmallABufferIsRefused) {
  char text[3];
  auto r = engine::CFloatToChars(text, text + sizeof text, 1.0 / 3);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(FloatChars, ReadsWhatTheStandardReadsAndStopsWhereItStops) {
  const char* cases[] = {"0",  "1.5", "-2.25", "1e3",   "1.5x", "  1", "+1",    "",        "abc",  ".5",
                         "5.", "-",   "1e",    "0x1p3", "inf",  "nan", "1e999", "-1e-999", "12 34"};
  for (const char* text : cases) {
    const std::string s(text);
    double ours = 42, theirs = 42;
    auto a = engine::CFloatFromChars(s.data(), s.data() + s.size(), ours);
    auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << s << '"';
    EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << s << '"';
    if (a.ec == std::errc() && !std::isnan(theirs)) {
      EXPECT_EQ(ours, theirs) << '"' << s << '"';
    }
    if (a.ec != std::errc()) {
      EXPECT_EQ(ours, 42) << "a refused text leaves the value: \"" << s << '"';
    }
  }
}

}  // namespace
