// Runs a parsed script against the running game, step by step between frames: the front-end calls
// Advance() once before every frame. Taps and drags go through the same pointer dispatch as the mouse;
// `click` first checks that the node is there, shown and not covered at its centre. A failing step stops
// the run with "script:line: step: reason". Depends on engine/ only, so tests drive it headless.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/core/PointerDispatcher.h"
#include "app/core/Script.h"

namespace engine {
class Runtime;
}

namespace app {

class ScriptRunner {
 public:
  enum class State { Running, Finished, Failed };
  // Writes a PNG of the screen as it stands; false with the reason.
  using ScreenshotFn = std::function<bool(const std::filesystem::path&, std::string& error)>;

  ScriptRunner(Script script, std::string name, engine::Runtime& runtime, PointerDispatcher& pointer,
               ScreenshotFn screenshot);

  // Runs every step that is due before the next frame. Steps that act on the game (click, tap, back,
  // drag) let at least one frame run before the following step.
  State Advance();
  // While this answers true the script stays where it is (frames go on): the browser's page holds it
  // after a shot until it has taken its own picture.
  void SetHold(std::function<bool()> held) { held_ = std::move(held); }

  State state() const { return state_; }
  bool quitRequested() const { return quit_; }
  const std::string& failure() const { return failure_; }
  int failedLine() const { return failedLine_; }
  // Real seconds (frame-loop time) until a running `wait` ends; 0 when a frame is wanted at once.
  double SecondsUntilDue() const;

 private:
  bool Execute(const ScriptStep& step);  // false: failed (failure_ set)
  bool Fail(const ScriptStep& step, const std::string& why);
  engine::Node* FindShown(const ScriptStep& step, std::string& why) const;
  double Now() const;

  Script script_;
  std::string name_;
  engine::Runtime& runtime_;
  PointerDispatcher& pointer_;
  ScreenshotFn screenshot_;
  std::function<bool()> held_;
  size_t next_ = 0;
  State state_ = State::Running;
  bool quit_ = false;
  std::string failure_;
  int failedLine_ = 0;
  // What the current step waits for.
  double untilTime_ = -1;
  uint64_t untilFrame_ = 0;
  // A drag in progress: its events, one per frame.
  std::vector<engine::PointerEvent> dragEvents_;
  size_t dragNext_ = 0;
};

}  // namespace app
