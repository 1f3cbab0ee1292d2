// The routines that are running: each with an optional owner (a component; the routine stops when the
// owner's node is deactivated or destroyed) and an optional tag (the scheduler stops routines by tag).
// The runtime steps the list in the fixed, routine and end-of-frame phases. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Object;

using RoutineId = uint64_t;

class RoutineList {
 public:
  // Adopts a routine that has run its first step; returns 0 when it already finished.
  RoutineId Add(Routine routine, const Object* owner, std::string tag = {});
  void Stop(RoutineId id);
  int StopOwnedBy(const Object* owner);
  int StopTagged(const std::string& tag);
  void StopAll();

  // Resumes every routine whose wait ends in the clock's current phase.
  void Step(const Clock& clock);

  // The soonest of the running routines' SecondsUntilDue; kNotDue when none runs.
  double SecondsUntilDue(const Clock& clock) const;

  size_t Count() const;
  size_t CountTagged(const std::string& tag) const;
  bool IsRunning(RoutineId id) const;

 private:
  struct Entry {
    Routine routine;
    const Object* owner;
    std::string tag;
    RoutineId id;
    bool stopped;
  };
  void Compact();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int stepping_ = 0;
};

}  // namespace engine
