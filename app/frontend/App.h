// The `mahjong` program's run: sets up SDL (a window, or a software surface when headless), audio, the
// runtime with the game's scenes, and runs the frame loop until quit. Input, the script runner and the
// screenshot and quit timers are served between frames. When nothing is due (the runtime's
// SecondsUntilDue: routines' waits, tweens, web requests, the ad networks' and notifications' times) and
// no input came, the loop sleeps until the next due moment or input, and counts that sleep on the game's
// clock. main() owns one. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/core/CommandLine.h"

namespace engine {
class Node;
class SceneManager;
}  // namespace engine

namespace frontend {

// What the game plugs into the front-end: its scenes, which one starts, and the built-in demo.
struct AppHooks {
  std::function<void(engine::SceneManager&)> registerScenes;
  std::string startScene;
  std::string demoScript;  // script steps for --demo; `shot` paths are relative to the demo folder
  // True once the first screen takes input; with --startup-report the time from program start to then
  // is printed.
  std::function<bool()> interactive;
  // Runs before input events or a script step are handled: makes what the first screen left for its
  // idle frames, so a tap or a script finds every screen.
  std::function<void()> beforeInput;
  // What --dump-targets says of a target beyond its place (a tile's face and freedom); may be empty.
  std::function<std::string(const engine::Node&)> describeTarget;
};

// The moment the program started (first call fixes it; main() calls it first thing).
std::chrono::steady_clock::time_point ProgramStart();

// Runs the program; returns the process exit code (0 ok, 1 a script step failed, 2 bad setup).
int RunApp(const app::AppOptions& options, const AppHooks& hooks);

}  // namespace frontend
