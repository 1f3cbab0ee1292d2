// The frame loop and the one of each that it drives: clock, scenes, component routines, the tagged
// scheduler, the messenger and this frame's input. The desktop front-end and the tests' TestHost each
// own one; `Runtime::Current()` is the running one. Main thread only.
//
// One frame: input (pollers, pointer dispatch), fixed steps (50 per second), Update, routines, tweens,
// LateUpdate, draw, end-of-frame routines, deferred destruction and scene activation.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/messenger/Messenger.h"
#include "engine/routine/RoutineList.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  Clock& clock() { return clock_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineList& routines() { return routines_; }
  Scheduler& scheduler() { return scheduler_; }
  Messenger& messenger() { return messenger_; }
  Input& input() { return input_; }

  // Runs one frame of dt seconds.
  void Frame(double dt);
  // Seconds from the present frame until a poller has work, kNotDue when it has none.
  using DueQuery = std::function<double()>;
  // Called in the input phase of every frame (web requests are polled this way). A poller that acts on
  // its own clock (a queue of timed callbacks) says when it next has work through `due`; without one
  // it only acts on what the frames or input gave it.
  void AddPoller(std::function<void()> poll, DueQuery due = {}) {
    pollers_.push_back({std::move(poll), std::move(due)});
  }
  // The input phase's pointer dispatch and the draw phase (set by the front-end).
  std::function<void()> dispatchInput;
  std::function<void()> draw;

  // Pause and resume of the application reach every component's OnApplicationPause.
  void SetPaused(bool paused);

  // True while something would change on screen without input: tweens, routines, loads, particles.
  bool IsAnimating() const;
  // Seconds from this frame's start until the next frame has work without input: 0 while a tween
  // plays, a routine waits a frame, a fixed step or a predicate, a web request is out, a scene loads or
  // an object was made or shown in the last frame; the time left of the soonest routine's timed wait or
  // poller's due moment; kNotDue when nothing is due (only input can change anything). A loop that
  // sleeps until then runs every timer on time and costs nothing idle.
  double SecondsUntilDue() const;
  // The next frame has work (an object made or shown needs its first update).
  void RequestNextFrame() { frameRequested_ = clock_.frameCount(); }

  // Internal: deferred destruction.
  void QueueDestroy(Node* node);
  void NotifyTweenActive() { tweenActiveFrame_ = clock_.frameCount(); }

 private:
  void CollectComponents();
  void DestroyQueued();

  Clock clock_;
  std::unique_ptr<SceneManager> scenes_;
  RoutineList routines_;
  Scheduler scheduler_;
  Messenger messenger_;
  Input input_;
  struct Poller {
    std::function<void()> poll;
    DueQuery due;
  };
  std::vector<Poller> pollers_;
  std::vector<Component*> frameComponents_;
  std::vector<Ref<Node>> destroyQueue_;
  double fixedAccumulator_ = 0;
  uint64_t tweenActiveFrame_ = 0;
  uint64_t frameRequested_ = 0;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
