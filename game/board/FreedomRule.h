// The freedom rule shown on tile views: sets a tile's freedom, tint and blockers (left, right, top) from
// a judgement of the pure rule (game::TileFreedom), and judges a list of views against the tiles of that
// same list only (the board's own list is judged by game::BoardState). Main thread.
#pragma once

#include <vector>

#include "game/rules/TileFreedom.h"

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
