// Routines that no node owns, run frame by frame and stopped by tag (the interstitial flow's guard is
// stopped this way). One per runtime. Main thread only.
#pragma once

#include <string>

#include "engine/routine/RoutineList.h"

namespace engine {

class Scheduler {
 public:
  // The routine has run its first step already (routines start eagerly).
  RoutineId Run(Routine routine, std::string tag = {}) {
    return list_.Add(std::move(routine), nullptr, std::move(tag));
  }
  int KillByTag(const std::string& tag) { return list_.StopTagged(tag); }
  void Kill(RoutineId id) { list_.Stop(id); }
  void KillAll() { list_.StopAll(); }
  size_t Count() const { return list_.Count(); }
  size_t CountTagged(const std::string& tag) const { return list_.CountTagged(tag); }
  bool IsRunning(RoutineId id) const { return list_.IsRunning(id); }

  void Step(const Clock& clock) { list_.Step(clock); }
  double SecondsUntilDue(const Clock& clock) const { return list_.SecondsUntilDue(clock); }

 private:
  RoutineList list_;
};

}  // namespace engine
