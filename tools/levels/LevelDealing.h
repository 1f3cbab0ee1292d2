// Dealability of a layout: the game's own dealer (game::Dealer, on the layout's tile places) run many times,
// counting the deals whose first attempt ran into a dead end and those that spent the redeal budget.
// Used by the level checker and the generator; deterministic for given seeds. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "game/rules/Dealer.h"
#include "game/rules/LevelLayout.h"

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

  LevelDealing() = default;

  // Up to `deals` deals of the layout, deal k seeded with seedOf(k), each as a fresh game deals the
  // layout's tiles (full redeal budget). With stopAfterDeadEnds >= 0 the sample ends as soon as that
  // many dead ends were seen.
  DealabilityReport Sample(const game::LevelLayout& layout, int deals, const SeedOf& seedOf,
                           int stopAfterDeadEnds = -1);

 private:
  game::Dealer dealer_;
};

}  // namespace tools::levels
