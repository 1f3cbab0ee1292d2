#include "tools/levels/LevelClearing.h"

#include <algorithm>

#include "game/rules/BoardGeometry.h"
#include "tools/levels/LevelRandom.h"

namespace tools::levels {

using game::BoardGeometry;
using game::TileAnchor;

// A tile outside the layers or the biased cell range is left out of the occupancy, so it blocks
// nothing, yet it still counts in remaining_ and has to be removed.
PositionBoard::PositionBoard(const std::vector<TileAnchor>& tiles)
    : tiles_(tiles), present_(tiles.size(), true), occupancy_(BoardGeometry::kLayers * kCells, 0) {
  remaining_ = static_cast<int>(tiles_.size());
  for (const TileAnchor& t : tiles_) {
    const int index = t.Coordinate() + kBias;
    if (t.layer >= 0 && t.layer < BoardGeometry::kLayers && index >= 0 && index < kCells) {
      ++occupancy_[t.layer * kCells + index];
    }
  }
}

bool PositionBoard::Occupied(int layer, int coordinate) const {
  // The bias keeps slightly negative coordinates inside the table: -2 becomes cell 62. The layer
  // is not checked here, so callers must pass a valid one.
  const int index = coordinate + kBias;
  if (index < 0 || index >= kCells) return false;
  return occupancy_[layer * kCells + index] > 0;
}

bool PositionBoard::IsFree(int index) const {
  const TileAnchor& t = tiles_[index];
  if (t.layer < 0 || t.layer >= BoardGeometry::kLayers) return true;
  const int c = t.Coordinate();
  bool left = false;
  bool right = false;
  for (const auto& o : BoardGeometry::kLeftOffsets) left = left || Occupied(t.layer, c + o.coordinate);
  for (const auto& o : BoardGeometry::kRightOffsets) right = right || Occupied(t.layer, c + o.coordinate);
  // One open side is enough; a tile on any higher layer blocks, not just one on the next.
  if (left && right) return false;
  for (int layer = t.layer + 1; layer < BoardGeometry::kLayers; ++layer) {
    for (const auto& o : BoardGeometry::kTopOffsets) {
      if (Occupied(layer, c + o.coordinate)) return false;
    }
  }
  return true;
}

std::vector<int> PositionBoard::FreeTiles() const {
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
    if (present_[i] && IsFree(i)) free.push_back(i);
  }
  return free;
}

void PositionBoard::Remove(int index) {
  // A second removal must change nothing, or remaining_ and the cell count would drop twice.
  if (!present_[index]) return;
  present_[index] = false;
  --remaining_;
  const TileAnchor& t = tiles_[index];
  const int cell = t.Coordinate() + kBias;
  if (t.layer >= 0 && t.layer < BoardGeometry::kLayers && cell >= 0 && cell < kCells) {
    --occupancy_[t.layer * kCells + cell];
  }
}

int PairsPerPass(int freeTiles) {
  if (freeTiles < 2) return 0;
  if (freeTiles < 4) return 1;
  // Half of the available pairs, rounded up: 10 free tiles make 5 pairs, so 3 are taken. The batch
  // never needs more tiles than are free.
  const int d = freeTiles / 2;
  return (d + 1) / 2;
}

namespace {

// The dealer's way: each pass takes a batch of random pairs from the tiles free at its start.
bool DealerRun(const std::vector<TileAnchor>& tiles, LevelRandom& random) {
  PositionBoard board(tiles);
  const int passes = static_cast<int>(tiles.size()) / 2;
  for (int pass = 0; pass < passes && board.Remaining() > 0; ++pass) {
    // Taken once per pass: tiles uncovered by this batch wait for the next pass, while those
    // listed stay free, since removals only lower occupancy.
    std::vector<int> free = board.FreeTiles();
    if (free.empty()) return false;
    if (free.size() == 1) return board.Remaining() == 1;  // a single tile left over counts as cleared
    const int pairs = PairsPerPass(static_cast<int>(free.size()));
    for (int p = 0; p < pairs; ++p) {
      for (int k = 0; k < 2; ++k) {
        const int pick = random.Below(static_cast<int>(free.size()));
        board.Remove(free[pick]);
        free.erase(free.begin() + pick);
      }
    }
  }
  return board.Remaining() <= 1;
}

// One pair at a time; greedy prefers the highest free tiles, otherwise the pair is random.
bool PairRun(const std::vector<TileAnchor>& tiles, LevelRandom& random, bool greedy) {
  PositionBoard board(tiles);
  while (board.Remaining() > 1) {
    std::vector<int> free = board.FreeTiles();
    if (free.size() < 2) return false;
    if (greedy) {
      // The stable sort keeps list order within a layer, so the greedy run uses no random numbers
      // and one try is enough.
      std::stable_sort(free.begin(), free.end(),
                       [&](int a, int b) { return board.Tile(a).layer > board.Tile(b).layer; });
      board.Remove(free[0]);
      board.Remove(free[1]);
      continue;
    }
    const int first = random.Below(static_cast<int>(free.size()));
    board.Remove(free[first]);
    free.erase(free.begin() + first);
    board.Remove(free[random.Below(static_cast<int>(free.size()))]);
  }
  return true;
}

}  // namespace

ClearingReport SimulateClearing(const game::LevelLayout& layout, std::uint64_t seed, int dealTrials,
                                int pairTrials) {
  ClearingReport report;
  report.dealTrials = dealTrials;
  LevelRandom random(seed);
  const std::vector<TileAnchor>& tiles = layout.Anchors();
  for (int t = 0; t < dealTrials; ++t) {
    if (DealerRun(tiles, random)) ++report.dealSuccesses;
  }
  // False means only that no tried order worked, not that none exists.
  report.clearable = report.dealSuccesses > 0;
  if (!report.clearable) report.clearable = PairRun(tiles, random, true);
  for (int t = 0; t < pairTrials && !report.clearable; ++t) report.clearable = PairRun(tiles, random, false);
  return report;
}

double BlockedShare(const game::LevelLayout& layout) {
  if (layout.Empty()) return 0;
  PositionBoard board(layout.Anchors());
  const double free = static_cast<double>(board.FreeTiles().size());
  return 1.0 - free / static_cast<double>(layout.TileCount());
}

}  // namespace tools::levels
