/*
 * Gives the local time from one of four sources, picked by the mode. Real mode asks the system at
 * each call; the others compute from a stored start moment in local seconds, plus elapsed or fed
 * seconds where the mode has them. The UTC offset is stored apart and survives a change of mode or
 * start.
 */
#include "engine/platform/LocalClock.h"

#include <cmath>
#include <ctime>

namespace engine {
namespace {

// std::tm counts years from 1900 and months and year days from 0: 124, 0, 0 becomes 2024, 1, 1.
LocalDateTime FromTm(const std::tm& tm) {
  LocalDateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  out.dayOfWeek = tm.tm_wday;
  out.dayOfYear = tm.tm_yday + 1;
  return out;
}

}  // namespace

LocalClock& LocalClock::Shared() {
  static LocalClock clock;
  return clock;
}

LocalDateTime LocalClock::Now() const {
  switch (mode_) {
    case Mode::Real: {
      std::time_t now = std::time(nullptr);
      std::tm tm{};
      localtime_r(&now, &tm);
      return FromTm(tm);
    }
    case Mode::Fixed:
      return FromSecondsSinceEpoch(startSeconds_);
    case Mode::RealFromStart: {
      // The steady clock doesn't jump when the system time is changed.
      auto elapsed = std::chrono::steady_clock::now() - realStart_;
      return FromSecondsSinceEpoch(startSeconds_ +
                                   std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    }
    case Mode::Simulated:
      // The cast drops the fraction, but advanced_ keeps it: two steps of 0.6 read as 0, then 1
      // second.
      return FromSecondsSinceEpoch(startSeconds_ + static_cast<int64_t>(advanced_));
  }
  return FromSecondsSinceEpoch(startSeconds_);
}

int64_t LocalClock::UtcOffsetSeconds() const {
  if (mode_ != Mode::Real) return utcOffset_;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_gmtoff;
}

int64_t LocalClock::UtcSecondsNow() const {
  if (mode_ == Mode::Real) return static_cast<int64_t>(std::time(nullptr));
  // A local 12:00 with an offset of 3600 gives 11:00 UTC.
  return LocalSecondsNow() - utcOffset_;
}

void LocalClock::SetReal() {
  mode_ = Mode::Real;
}

bool LocalClock::SetFixed(int year, int month, int day, int hour, int minute, int second) {
  LocalDateTime value;
  if (!MakeLocalDateTime(year, month, day, hour, minute, second, value)) return false;
  SetFixed(value);
  return true;
}

void LocalClock::SetFixed(const LocalDateTime& value) {
  SetStart(value, Mode::Fixed);
}

void LocalClock::SetStart(const LocalDateTime& start, Mode advanceMode) {
  if (advanceMode == Mode::Real) {
    SetReal();
    return;
  }
  mode_ = advanceMode;
  startSeconds_ = SecondsSinceEpoch(start);
  advanced_ = 0.0;
  realStart_ = std::chrono::steady_clock::now();
}

void LocalClock::Advance(double seconds) {
  // A NaN or infinity would spoil the sum for good, and a negative step would turn the clock back.
  if (mode_ != Mode::Simulated || !std::isfinite(seconds) || seconds <= 0.0) return;
  advanced_ += seconds;
}

}  // namespace engine
