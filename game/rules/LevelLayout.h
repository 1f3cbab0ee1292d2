// The tiles a level line describes, as anchors in the order the board creates them (layer by layer, row
// by row, columns from right to left). Built from parsed rows by the board and by the level checker.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/LevelLine.h"

namespace game {

// The anchor (top-left half-tile cell) of one tile; a tile covers two rows and two columns from here.
struct TileAnchor {
  int layer = 0;
  int row = 0;
  int column = 0;

  int Coordinate() const;  // column + 36 x row, the key of the freedom rule
  friend bool operator==(const TileAnchor&, const TileAnchor&) = default;
};

class LevelLayout {
 public:
  LevelLayout() = default;

  // The most tiles the nine layers hold without overlapping: 8 x 18 two-by-two tiles on each 16 x 36 grid.
  static constexpr std::size_t kMaxTiles = 9 * 8 * 18;

  // Why these rows cannot make a board to play, or nothing when they can: a board cell other than 0 or
  // 1, no tile once the dealer has left out an odd one (no tile or a single tile), or more tiles than
  // kMaxTiles. The level store and the level checker refuse such lines.
  static std::optional<std::string> Unplayable(const LevelRows& rows);

  // Field 16 x layer + row of the first 144 rows; a cell equal to 1 is a tile, anything else is empty.
  // Fewer rows give the tiles they hold; rows past the 144th are ignored.
  static LevelLayout FromRows(const LevelRows& rows);
  // Any anchors, put into creation order; layers outside 0..8 and negative positions are dropped.
  static LevelLayout FromAnchors(std::vector<TileAnchor> anchors);

  const std::vector<TileAnchor>& Anchors() const { return anchors_; }
  std::size_t TileCount() const { return anchors_.size(); }
  bool Empty() const { return anchors_.empty(); }

  // Layers that hold at least one tile, counted as the board counts them while creating tiles.
  int TotalLayers() const;
  // The highest occupied layer plus one (equal to TotalLayers when no layer in between is empty).
  int LayerSpan() const;

  // 144 rows, each as long as its last tile needs; Format gives the level line.
  LevelRows ToRows() const;

  // Creation order: layer ascending, row ascending, column descending.
  static bool CreatedBefore(const TileAnchor& a, const TileAnchor& b);

 private:
  std::vector<TileAnchor> anchors_;
};

}  // namespace game
