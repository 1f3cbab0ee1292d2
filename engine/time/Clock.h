// The frame clock: frame count, frame time and time since start, scaled and real. The runtime advances
// it once per frame; routines and tweens read it. Main thread only.
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// "Nothing is due": what a question about the next due moment answers when only input can wake the game.
inline constexpr double kNotDue = std::numeric_limits<double>::infinity();

// The phases of one frame, in the order the runtime runs them.
enum class FramePhase : uint8_t {
  Idle,
  Input,
  Fixed,
  Update,
  Routines,
  Tweens,
  LateUpdate,
  Draw,
  EndOfFrame,
  Destroy
};

class Clock {
 public:
  static constexpr double kFixedStep = 1.0 / 50.0;

  // The clock of the running frame loop (set by the runtime); routines and tweens read it.
  static Clock& Current();
  static void SetCurrent(Clock* clock);
  // The frame rate the game asks for (0: the front-end's own choice); the front-end paces itself by it.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  uint64_t frameCount() const { return frameCount_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }  // scaled seconds since start, at this frame's start
  double realtimeSinceStartup() const { return realtime_; }
  uint64_t fixedStepCount() const { return fixedSteps_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  FramePhase phase() const { return phase_; }

  // Runtime side.
  void BeginFrame(double dt) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(dt);
    deltaTime_ = static_cast<float>(dt * timeScale_);
    time_ += dt * timeScale_;
    realtime_ += dt;
  }
  void SetPhase(FramePhase phase) { phase_ = phase; }
  void CountFixedStep() { ++fixedSteps_; }

 private:
  uint64_t frameCount_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, realtime_ = 0;
  uint64_t fixedSteps_ = 0;
  float timeScale_ = 1;
  FramePhase phase_ = FramePhase::Idle;
};

}  // namespace engine
