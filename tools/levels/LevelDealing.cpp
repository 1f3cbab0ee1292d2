#include "tools/levels/LevelDealing.h"

#include <algorithm>
#include <vector>

#include "game/board/UIGame.h"
#include "tools/board/BoardHarness.h"

namespace tools::levels {

DealabilityReport LevelDealing::Sample(const game::LevelLayout& layout, int deals, const SeedOf& seedOf,
                                       int stopAfterDeadEnds) {
  DealabilityReport report;
  if (layout.Empty() || deals <= 0) return report;
  const game::LevelRows rows = layout.ToRows();
  UIGame& game = harness_.game();
  // An odd layout loses a tile at every deal, so it is built anew each time; others keep their tiles.
  const bool buildEach = layout.TileCount() % 2 != 0;
  std::vector<UIMahjong*> tiles;
  for (int k = 0; k < deals; ++k) {
    board::DealOutcome outcome;
    if (k == 0 || buildEach) {
      if (k > 0) harness_.RunFrames(1);  // lets the previous board's nodes go
      outcome = harness_.BuildBoard(rows, seedOf(k));
      tiles = game.uiMjList;
    } else {
      outcome = harness_.DealAgain(tiles, seedOf(k));
    }
    ++report.deals;
    if (outcome.firstAttemptDeadEnd()) ++report.deadEnds;
    if (outcome.restarted) ++report.restarts;
    report.mostRedeals = std::max(report.mostRedeals, outcome.redeals);
    if (stopAfterDeadEnds >= 0 && report.deadEnds >= stopAfterDeadEnds) break;
  }
  game.RecycleAllMj();
  harness_.RunFrames(1);  // the tiles' nodes go at the end of the frame
  return report;
}

}  // namespace tools::levels
