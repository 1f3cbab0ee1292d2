/*
 * Holds the current clock and the requested frame rate. The clock is not owned: call
 * SetCurrent(nullptr) before destroying it, and readers get the fallback.
 */
#include "engine/time/Clock.h"

namespace engine {
namespace {
Clock fallbackClock;
Clock* currentClock = nullptr;
}  // namespace

Clock& Clock::Current() {
  return currentClock ? *currentClock : fallbackClock;
}
void Clock::SetCurrent(Clock* clock) {
  currentClock = clock;
}

}  // namespace engine

namespace engine {
namespace {
int targetFrameRate = 0;
}
int Clock::TargetFrameRate() {
  return targetFrameRate;
}
void Clock::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate = framesPerSecond < 0 ? 0 : framesPerSecond;
}
}  // namespace engine
