// What one game on the game screen plays: the kind of game, the mode, the level and, for tools that
// replay a deal, the seed. The screens build one and hand it to the game screen (UIGame::SetSession)
// before it starts a game; the board reads nothing else to know what it plays. A plain value.
#pragma once

#include <cstdint>
#include <optional>

#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"

struct PlaySession {
  Define::GameMode kind = Define::GameMode::normal;
  // The mode's record: one of the progress store's, or a daily difficulty's own. Not owned.
  DataGameModeSave* mode = nullptr;
  // 1..60 in a mode; the daily counter in a daily game.
  int level = 1;
  // Set: the shared random source is seeded with it as the session's first game starts, so that deal is
  // the seed's (the game screen then drops it: a restart deals on). Unset (the player's games): the
  // source runs on.
  std::optional<std::uint64_t> seed;

  // The next level of the same mode and kind, when the mode has one; a fresh deal (no seed).
  std::optional<PlaySession> NextLevel() const;
  // The overall level number of diagnostic lines: level + levels per mode x (mode id - 1).
  int OverallLevelNumber() const;
};
