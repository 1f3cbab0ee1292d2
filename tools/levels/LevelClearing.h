// Plays a layout's tile positions (faces ignored) with the board's freedom rule, to tell whether the
// board can be emptied pair by pair and how often the dealer's way of picking pairs gets there.
// Used by the level checker and generator; deterministic for a given seed.
#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/LevelLayout.h"

namespace tools::levels {

// Tile positions still on a board, with the freedom rule of the game applied to raw coordinates (an
// offset that leaves a row lands on the neighbouring row, as on the real board).
class PositionBoard {
 public:
  explicit PositionBoard(const std::vector<game::TileAnchor>& tiles);

  bool IsFree(int index) const;
  std::vector<int> FreeTiles() const;  // remaining tiles that are free, in list order
  void Remove(int index);
  int Remaining() const { return remaining_; }
  bool Present(int index) const { return present_[index]; }
  const game::TileAnchor& Tile(int index) const { return tiles_[index]; }

 private:
  bool Occupied(int layer, int coordinate) const;

  static constexpr int kBias = 64;
  static constexpr int kCells = 36 * 16 + 2 * kBias;
  std::vector<game::TileAnchor> tiles_;
  std::vector<bool> present_;
  std::vector<std::uint8_t> occupancy_;  // 9 layers x kCells, count of tiles per coordinate
  int remaining_ = 0;
};

struct ClearingReport {
  int dealTrials = 0;
  int dealSuccesses = 0;   // runs of the dealer's pass-by-pass picking that emptied the board
  bool clearable = false;  // some removal order (dealer runs, random pairs, greedy) emptied the board
};

// The number of pairs the dealer takes in a pass with this many free tiles.
int PairsPerPass(int freeTiles);

ClearingReport SimulateClearing(const game::LevelLayout& layout, std::uint64_t seed, int dealTrials = 8,
                                int pairTrials = 48);

// Share of tiles that are not free on the full board (0 when there are none).
double BlockedShare(const game::LevelLayout& layout);

}  // namespace tools::levels
