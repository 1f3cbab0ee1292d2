/*
 * Samples the dealer on one layout and tallies how often it had to start over, with an optional
 * early stop.
 */
#include "tools/levels/LevelDealing.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Random.h"

namespace tools::levels {

DealabilityReport LevelDealing::Sample(const game::LevelLayout& layout, int deals, const SeedOf& seedOf,
                                       int stopAfterDeadEnds) {
  DealabilityReport report;
  if (layout.Empty() || deals <= 0) return report;
  // The tiles the board makes of the layout's rows, in the order it makes them.
  const game::LevelLayout board = game::LevelLayout::FromRows(layout.ToRows());
  std::vector<game::TilePlace> places;
  for (const game::TileAnchor& a : board.Anchors()) places.push_back(game::TilePlace::Of(a));
  for (int k = 0; k < deals; ++k) {
    // A new generator per deal ties deal k's random stream to its own seed, however many deals
    // came before.
    engine::Random random(seedOf(k));
    const game::DealResult deal = dealer_.DealMj(places, {}, game::Dealer::kRedealBudget, random);
    ++report.deals;
    // A restarted deal counts as a dead end too, even with no redeals reported.
    if (deal.redeals > 0 || deal.restarted) ++report.deadEnds;
    if (deal.restarted) ++report.restarts;
    report.mostRedeals = std::max(report.mostRedeals, deal.redeals);
    // An early stop leaves report.deals below the number asked for.
    if (stopAfterDeadEnds >= 0 && report.deadEnds >= stopAfterDeadEnds) break;
  }
  return report;
}

}  // namespace tools::levels
