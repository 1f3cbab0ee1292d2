#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the frame goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed with an unknown exception");
  }
  // Marks the routine as done, so a parent waiting on a failed child carries on as after a normal
  // end.
  finished = true;
}

static bool WaitOver(Routine::promise_type& p, const Clock& c) {
  const FramePhase phase = c.phase();
  switch (p.wait) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      return phase == FramePhase::Routines && c.frameCount() >= p.readyFrame;
    case WaitKind::Seconds:
      return phase == FramePhase::Routines && c.frameCount() >= p.readyFrame && c.time() >= p.resumeAt;
    case WaitKind::RealSeconds:
      return phase == FramePhase::Routines && c.frameCount() >= p.readyFrame &&
             c.realtimeSinceStartup() >= p.resumeAt;
    case WaitKind::Until:
      // The condition comes last, so it runs only in the right phase and frame; an empty one
      // counts as met.
      return phase == FramePhase::Routines && c.frameCount() >= p.readyFrame && (!p.until || p.until());
    case WaitKind::EndOfFrame:
      return phase == FramePhase::EndOfFrame && c.frameCount() >= p.readyFrame;
    case WaitKind::FixedStep:
      return phase == FramePhase::Fixed && c.fixedStepCount() >= p.readyFixed;
    case WaitKind::Child:
      return false;  // stepped by StepHandle
  }
  return false;
}

static bool StepHandle(Routine::Handle h, const Clock& c) {
  auto& p = h.promise();
  if (p.finished) return true;
  if (p.wait == WaitKind::Child) {
    if (!StepHandle(p.child, c)) return false;
    // The finished child's frame is freed before the parent runs, and the handle is cleared so it
    // cannot be stepped again.
    p.child.destroy();
    p.child = {};
  } else if (!WaitOver(p, c)) {
    return false;
  }
  // Cleared before resuming, because the routine may set its next wait while it runs.
  p.wait = WaitKind::None;
  p.until = nullptr;
  h.resume();
  return p.finished;
}

static double HandleDue(Routine::Handle h, const Clock& c) {
  const auto& p = h.promise();
  if (p.finished) return 0;
  switch (p.wait) {
    case WaitKind::Seconds:
      if (c.time() >= p.resumeAt) return 0;
      return c.timeScale() > 0 ? (p.resumeAt - c.time()) / c.timeScale() : kNotDue;
    case WaitKind::RealSeconds:
      return std::max(0.0, p.resumeAt - c.realtimeSinceStartup());
    case WaitKind::Child:
      return p.child ? HandleDue(p.child, c) : 0;
    default:
      return 0;
  }
}

double Routine::SecondsUntilDue(const Clock& clock) const {
  return handle_ ? HandleDue(handle_, clock) : 0;
}

bool Routine::Step(const Clock& clock) {
  if (!handle_) return true;
  return StepHandle(handle_, clock);
}

}  // namespace engine
