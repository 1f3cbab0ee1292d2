// The options of the `mahjong` program as read from its command line. Parsing is pure (no SDL, no side
// effects) so it is tested headless; main() applies the options. Main thread, at start.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// A local date and time given with --now (YYYY-MM-DDTHH:MM).
struct LocalMoment {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

struct AppOptions {
  std::string dataDir;     // empty: the default data directory
  std::string services;    // --services URL: one base for every services endpoint; empty: none
  std::string adNetworks;  // --ad-networks FILE: how the simulated ad networks behave; empty: default
  std::string platform = "android";  // android, iphone or editor
  std::optional<unsigned long long> seed;
  std::optional<LocalMoment> now;
  int windowWidth = 0, windowHeight = 0;  // 0: a size that fits the screen
  bool headless = false;
  std::string script;
  std::string screenshot;
  double screenshotAfter = 1.0;  // seconds of game time
  std::optional<double> quitAfter;
  bool demo = false;
  bool startupReport = false;
  // --renderer: "auto" picks SDL's software renderer where OpenGL would be a software rasterizer.
  std::string renderer = "auto";  // auto, software or accelerated
  bool frameReport = false;       // print the CPU per frame over the run at exit
  bool gallery = false;  // the dialog framework's gallery instead of the game  // print when the first screen
                         // takes input
  std::string demoDir;   // where --demo writes its screenshots; empty: a new temporary folder
  std::string logLevel = "info";
  bool logLevelGiven = false;  // --log-level was on the command line: it holds over the game's filter
  // --play MODE:LEVEL or daily:D:LEVEL opens the game screen on that level (a developer shortcut).
  struct PlayTarget {
    bool daily = false;
    int mode = 1;  // 1..20, or the daily difficulty 1..3
    int level = 1;
  };
  std::optional<PlayTarget> play;
  // --theme N stores tile theme N (a row of the theme table) as the player's choice before the first screen.
  std::optional<int> theme;
  // --developer shows the developer panel (ad test switches, clearing all saved data) on the home
  // screen; without it the panel cannot be reached.
  bool developer = false;
  // --dump-targets FILE: after every drawn frame that changed them, the tap targets on screen (buttons,
  // tiles) with their window rectangles go to FILE (see TargetDump), for tests that click from outside.
  std::string dumpTargets;
  // --log-time: every log line starts with the game clock's seconds since start ("12.345 ").
  bool logTime = false;
  bool help = false;
  bool version = false;
};

struct CommandLineResult {
  AppOptions options;
  std::vector<std::string> errors;  // one line per argument that could not be used
  bool ok() const { return errors.empty(); }
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
// An http:// or https:// address with a host and no spaces: what --services takes.
bool IsServicesAddress(const std::string& url);
// The text of --help.
std::string CommandLineHelp();
// The theme table's rows as --theme names them: "1 classic ivory, 2 jade, 3 high contrast".
std::string ThemeNames();
// "2024-03-01T09:30" -> moment; false on malformed text or out-of-range fields.
bool ParseLocalMoment(const std::string& text, LocalMoment& out);
// What --play may name: the packaged packs hold 20 modes of 60 levels and 3 daily difficulties of 124.
constexpr int kPlayModes = 20;
constexpr int kPlayModeLevels = 60;
constexpr int kPlayDailyDifficulties = 3;
constexpr int kPlayDailyLevels = 124;

// "3:12" or "daily:2:40"; false on anything else, with `error` saying what is wrong and the valid
// range (`out` untouched).
bool ParsePlayTarget(const std::string& text, AppOptions::PlayTarget& out, std::string& error);

}  // namespace app
