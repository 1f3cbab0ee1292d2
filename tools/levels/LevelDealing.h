// Dealability of a layout: the game's own dealer run many times on one board through the board harness,
// counting the deals whose first attempt ran into a dead end and those that spent the redeal budget.
// Used by the level checker and the generator; deterministic for given seeds. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "game/board/LevelLayout.h"

namespace tools::board {
class BoardHarness;
}

namespace tools::levels {

struct DealabilityReport {
  int deals = 0;        // deals made
  int deadEnds = 0;     // deals whose first attempt hit a dead end (and were redealt or restarted)
  int restarts = 0;     // deals that spent the whole redeal budget: the game would rebuild the board
  int mostRedeals = 0;  // the most redeals one deal needed

  double DeadEndShare() const { return deals ? static_cast<double>(deadEnds) / deals : 0.0; }
};

class LevelDealing {
 public:
  using SeedOf = std::function<std::uint64_t(int deal)>;

  // The harness should use bare tiles; it is shared by every layout sampled.
  explicit LevelDealing(board::BoardHarness& harness) : harness_(harness) {}

  // Up to `deals` deals of the layout, deal k seeded with seedOf(k). The tiles are made once and dealt
  // again and again (the dealer overwrites every face and freedom flag). With stopAfterDeadEnds >= 0
  // the sample ends as soon as that many dead ends were seen.
  DealabilityReport Sample(const game::LevelLayout& layout, int deals, const SeedOf& seedOf,
                           int stopAfterDeadEnds = -1);

 private:
  board::BoardHarness& harness_;
};

}  // namespace tools::levels
