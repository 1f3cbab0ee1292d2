// A headless main scene for tools: a runtime with the component classes registered, a "Canvas" holding
// the screen controller and the game screen from its template, and the level packs read once. Starts a
// mode and level with a seed and reports what the dealer did. Keeps the player's saved data out of reach
// by running on a temporary data directory unless the caller names one. One per tool run, main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"
#include "game/rules/LevelLine.h"

namespace engine {
class Runtime;
class Node;
}  // namespace engine
class UIControl;
class UIGame;
class UIMahjong;

namespace tools::board {

struct HarnessOptions {
  // Where the stores live; empty: the run's --data-dir when one was given, else a fresh temporary
  // directory removed when the harness ends.
  std::filesystem::path dataDir;
  // Bare tiles (model only, no view parts): thousands of deals per second. Otherwise the tile template.
  bool bareTiles = false;
  // Lines below this level are not written (the dealer writes several Info lines per deal).
  engine::LogLevel logFilter = engine::LogLevel::Warning;
};

// One run of the dealer as the game does it for a new board: first attempt, redeals, maybe a restart.
struct DealOutcome {
  int redeals = 0;         // dead ends that were dealt again
  bool restarted = false;  // the redeal budget ran out and the game was rebuilt
  bool firstAttemptDeadEnd() const { return redeals > 0 || restarted; }
  // The pairs of the attempt that finished, in deal order (the partial pairs of the last attempt when
  // the game restarted).
  std::vector<std::pair<UIMahjong*, UIMahjong*>> pairs;
};

class BoardHarness {
 public:
  explicit BoardHarness(HarnessOptions options = {});
  ~BoardHarness();
  BoardHarness(const BoardHarness&) = delete;
  BoardHarness& operator=(const BoardHarness&) = delete;

  engine::Runtime& runtime() { return *runtime_; }
  UIGame& game() { return *game_; }
  UIControl& control() { return *control_; }
  engine::Node& canvas() { return *canvas_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  void SetBareTiles(bool bare);

  // Chapters of a kind (20 normal, 3 daily) and levels of a chapter in the loaded packs; 0 when the
  // chapter does not exist.
  int ChapterCount(Define::GameMode kind) const;
  int LevelCount(Define::GameMode kind, int chapter) const;
  // Empty when mode and level can be started; otherwise what is wrong with them, for the user.
  std::string ValidateLevel(Define::GameMode kind, int chapter, int level) const;

  // Makes chapter/level of the kind the present game and starts it as the game screen does, with the
  // shared random source seeded first. The level must be valid (see ValidateLevel).
  DealOutcome StartLevel(Define::GameMode kind, int chapter, int level, std::uint64_t seed);
  // When the last start ended in a restart, runs frames until the rebuilt board stands (bounded) and
  // reports its deal; returns nullopt when no restart is pending or it did not happen in time.
  std::optional<DealOutcome> FinishRestart();

  // Frames of the fixed step (1/60 s).
  void RunFrames(int n);
  void RunSeconds(double seconds);

  // Deals the given tiles again with the game's dealer, as a fresh game would (full redeal budget, the
  // shared random source seeded first), and reports that deal alone. A restart it asks for is cancelled:
  // the tiles stay for the next deal. For tools that sample many deals of one board.
  DealOutcome DealAgain(const std::vector<UIMahjong*>& tiles, std::uint64_t seed);
  // Replaces the board with the tiles of a layout (rows as the level store gives them) and deals it the
  // same way; the present mode and level are not involved. The tiles are the game screen's `uiMjList`.
  DealOutcome BuildBoard(const game::LevelRows& rows, std::uint64_t seed);

 private:
  // The deal just made, against the report's redeal count before it; cancels a rebuild it asked for.
  DealOutcome Measured(int redealsBefore, std::size_t tiles);

  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  engine::LogLevel previousFilter_;
  std::unique_ptr<engine::Runtime> runtime_;
  engine::Node* canvas_ = nullptr;
  UIControl* control_ = nullptr;
  UIGame* game_ = nullptr;
  DataGameModeSave dailyMode_;
  bool restartPending_ = false;
};

}  // namespace tools::board
