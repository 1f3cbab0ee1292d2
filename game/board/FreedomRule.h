// The freedom rule applied to tile views: judges a list of tiles with the pure rule (game::TileFreedom)
// against the tiles of that same list only, then sets each tile's freedom, tint and blockers (left,
// right, top), and counts the pairs of free tiles that could be taken now. Reused by the game screen for
// every evaluation; main thread.
#pragma once

#include <vector>

#include "game/rules/TileFreedom.h"

class UIMahjong;

class FreedomRule {
 public:
  void Evaluate(const std::vector<UIMahjong*>& mjlist);
  // The pairs of free tiles of one face (each two of them) among the list of the last Evaluate: the
  // moves open to the player; 0 for an empty list.
  int FreePairs() const { return freePairs_; }

  // Sets a tile's freedom, tint and blockers from a judgement whose blocker ids index `mjlist`.
  static void Apply(UIMahjong* tile, const game::TileJudgement& judged,
                    const std::vector<UIMahjong*>& mjlist);

 private:
  game::TileFreedom rule_;
  std::vector<game::TilePlace> places_;      // scratch
  std::vector<int> ids_;                     // scratch
  std::vector<game::TileJudgement> judged_;  // scratch
  std::vector<int> freeByFace_;              // scratch
  int freePairs_ = 0;
};
