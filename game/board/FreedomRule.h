// The freedom rule applied to tile views: judges a list of tiles with the pure rule (game::TileFreedom)
// against the tiles of that same list only, then sets each tile's freedom, tint and blockers (left,
// right, top). Reused by the game screen for every evaluation; main thread.
#pragma once

#include <vector>

#include "game/board/TileFreedom.h"

class UIMahjong;

class FreedomRule {
 public:
  void Evaluate(const std::vector<UIMahjong*>& mjlist);

  // Sets a tile's freedom, tint and blockers from a judgement whose blocker ids index `mjlist`.
  static void Apply(UIMahjong* tile, const game::TileJudgement& judged,
                    const std::vector<UIMahjong*>& mjlist);

 private:
  game::TileFreedom rule_;
  std::vector<game::TilePlace> places_;      // scratch
  std::vector<int> ids_;                     // scratch
  std::vector<game::TileJudgement> judged_;  // scratch
};
