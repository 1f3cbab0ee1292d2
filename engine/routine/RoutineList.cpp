#include "engine/routine/RoutineList.h"

#include <algorithm>

namespace engine {

RoutineId RoutineList::Add(Routine routine, const Object* owner, std::string tag) {
  if (routine.Done()) return 0;
  RoutineId id = nextId_++;
  entries_.push_back(Entry{std::move(routine), owner, std::move(tag), id, false});
  return id;
}

void RoutineList::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e.id == id) e.stopped = true;
  }
  Compact();
}

int RoutineList::StopOwnedBy(const Object* owner) {
  int n = 0;
  for (auto& e : entries_) {
    if (!e.stopped && e.owner == owner) {
      e.stopped = true;
      ++n;
    }
  }
  if (n) Compact();
  return n;
}

int RoutineList::StopTagged(const std::string& tag) {
  int n = 0;
  for (auto& e : entries_) {
    if (!e.stopped && e.tag == tag) {
      e.stopped = true;
      ++n;
    }
  }
  if (n) Compact();
  return n;
}

void RoutineList::StopAll() {
  for (auto& e : entries_) e.stopped = true;
  Compact();
}

void RoutineList::Step(const Clock& clock) {
  ++stepping_;
  // Routines started during the pass are appended and wait for the next pass; indices stay valid
  // because nothing is removed while stepping.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped) continue;
    // Move the routine out while it runs: it may start routines (growing the vector) or stop itself.
    Routine running = std::move(entries_[i].routine);
    bool finished = running.Step(clock);
    entries_[i].routine = std::move(running);
    if (finished) entries_[i].stopped = true;
  }
  --stepping_;
  Compact();
}

void RoutineList::Compact() {
  if (stepping_) return;  // a stopped routine may be the one running; remove it after the pass
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

double RoutineList::SecondsUntilDue(const Clock& clock) const {
  double due = kNotDue;
  for (const auto& e : entries_) {
    if (!e.stopped) due = std::min(due, e.routine.SecondsUntilDue(clock));
  }
  return due;
}

size_t RoutineList::Count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
}

size_t RoutineList::CountTagged(const std::string& tag) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.stopped && e.tag == tag; });
}

bool RoutineList::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.stopped && e.id == id; });
}

}  // namespace engine
