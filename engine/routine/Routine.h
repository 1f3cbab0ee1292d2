// A time-sliced routine: a C++20 coroutine that starts eagerly (its first step runs inside the call that
// makes it, up to its first wait) and then waits a frame, the end of the frame, a fixed step, seconds, a
// predicate, another routine or anything with IsDone(). A `RoutineList` (owned by the runtime) resumes it.
// Main thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include "engine/routine/Coroutine.h"

#include "engine/time/Clock.h"

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, Child };

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    uint64_t readyFrame = 0;  // the first frame on which the wait may end
    uint64_t readyFixed = 0;  // the first fixed step on which a fixed wait ends
    double resumeAt = 0;      // seconds (scaled or real) at which a timed wait ends
    std::function<bool()> until;
    Handle child;  // owned: the routine this one waits for
    bool finished = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      finished = true;
      return coro::suspend_always{};
    }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.promise().finished; }

  // Resumes the routine when its wait is over in this phase; true once it has finished.
  bool Step(const Clock& clock);
  // Seconds from the clock's present frame until the routine may go on: the time left of a wait of
  // seconds, 0 for a wait that is tested every frame (a frame, a fixed step, a predicate, a web
  // request), kNotDue for a wait of scaled seconds while time stands still.
  double SecondsUntilDue(const Clock& clock) const;

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
// Records a wait in the promise of the suspending routine.
template <class Setup>
struct WaitAwaiter {
  Setup setup;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { setup(h.promise(), Clock::Current()); }
  void await_resume() const noexcept {}
};
template <class Setup>
WaitAwaiter<Setup> MakeWait(Setup s) {
  return {std::move(s)};
}
}  // namespace detail

// Waits until the routine pass of the next frame.
inline auto NextFrame() {
  return detail::MakeWait([](Routine::promise_type& p, const Clock& c) {
    p.wait = WaitKind::NextFrame;
    p.readyFrame = c.frameCount() + 1;
  });
}

// Waits until the end-of-frame pass (of this frame, or of the next when already there).
inline auto EndOfFrame() {
  return detail::MakeWait([](Routine::promise_type& p, const Clock& c) {
    p.wait = WaitKind::EndOfFrame;
    // Between frames, or once this frame's end has come, the wait is for the next frame's end.
    const FramePhase ph = c.phase();
    const bool thisFrame =
        ph != FramePhase::Idle && ph != FramePhase::EndOfFrame && ph != FramePhase::Destroy;
    p.readyFrame = thisFrame ? c.frameCount() : c.frameCount() + 1;
  });
}

// Waits until the next fixed-rate step.
inline auto FixedStep() {
  return detail::MakeWait([](Routine::promise_type& p, const Clock& c) {
    p.wait = WaitKind::FixedStep;
    p.readyFixed = c.fixedStepCount() + 1;
  });
}

// Waits the given scaled seconds; the earliest resumption is the next frame.
inline auto Seconds(double seconds) {
  return detail::MakeWait([seconds](Routine::promise_type& p, const Clock& c) {
    p.wait = WaitKind::Seconds;
    p.readyFrame = c.frameCount() + 1;
    p.resumeAt = c.time() + seconds;
  });
}

// Waits the given real (unscaled) seconds.
inline auto RealSeconds(double seconds) {
  return detail::MakeWait([seconds](Routine::promise_type& p, const Clock& c) {
    p.wait = WaitKind::RealSeconds;
    p.readyFrame = c.frameCount() + 1;
    p.resumeAt = c.realtimeSinceStartup() + seconds;
  });
}

// Waits until the predicate holds, tested once per frame from the next frame on.
inline auto Until(std::function<bool()> predicate) {
  return detail::MakeWait(
      [predicate = std::move(predicate)](Routine::promise_type& p, const Clock& c) mutable {
        p.wait = WaitKind::Until;
        p.readyFrame = c.frameCount() + 1;
        p.until = std::move(predicate);
      });
}

// Awaiting a routine waits for it to finish; it has already run its first step.
inline auto operator co_await(Routine&& child) {
  struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    void await_suspend(Routine::Handle h) {
      h.promise().wait = WaitKind::Child;
      h.promise().child = child.Release();
    }
    void await_resume() const noexcept {}
  };
  return ChildAwaiter{std::move(child)};
}

// Anything with IsDone() (a web request, for one) can be awaited through a shared pointer to it.
template <class T>
concept Completable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

template <Completable T>
auto WaitFor(std::shared_ptr<T> task) {
  return Until([task = std::move(task)] { return !task || task->IsDone(); });
}

}  // namespace engine
