// The device's local date and time. Real mode reads the system clock in the local time zone; tests and
// `--now` inject a fixed moment, or a start moment that advances with real time or with the seconds the
// frame loop feeds it (`Advance`). One shared instance, owned by the process. Main thread.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/platform/LocalDateTime.h"

namespace engine {

class LocalClock {
 public:
  enum class Mode {
    Real,           // the system clock and time zone
    Fixed,          // always the same moment
    RealFromStart,  // a start moment plus the real time elapsed since it was set
    Simulated,      // a start moment plus the seconds passed to Advance()
  };

  static LocalClock& Shared();

  LocalDateTime Now() const;
  // Wall-clock seconds since 1970 counted as if UTC (the local time stamp).
  int64_t LocalSecondsNow() const { return SecondsSinceEpoch(Now()); }
  // True seconds since 1970 UTC: the system's in real mode, else the injected local time minus the
  // injected UTC offset.
  int64_t UtcSecondsNow() const;
  // Local minus UTC, in seconds: the system's in real mode, else the injected offset (0 unless set).
  int64_t UtcOffsetSeconds() const;

  void SetReal();
  // False (and nothing changed) when the moment is out of range.
  bool SetFixed(int year, int month, int day, int hour, int minute, int second);
  void SetFixed(const LocalDateTime& value);
  void SetStart(const LocalDateTime& start, Mode advanceMode);
  void SetUtcOffsetSeconds(int64_t offset) { utcOffset_ = offset; }

  // Moves a simulated clock on; ignored in the other modes, so the frame loop may always call it.
  void Advance(double seconds);

  Mode CurrentMode() const { return mode_; }

 private:
  Mode mode_ = Mode::Real;
  int64_t startSeconds_ = 0;  // local seconds of the injected moment
  double advanced_ = 0.0;
  std::chrono::steady_clock::time_point realStart_{};
  int64_t utcOffset_ = 0;
};

}  // namespace engine
