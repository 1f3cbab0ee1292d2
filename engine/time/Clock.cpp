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
