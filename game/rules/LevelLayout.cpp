#include "game/rules/LevelLayout.h"

#include <algorithm>
#include <array>

namespace game {

int TileAnchor::Coordinate() const {
  return column + 36 * row;
}

bool LevelLayout::CreatedBefore(const TileAnchor& a, const TileAnchor& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.row != b.row) return a.row < b.row;
  return a.column > b.column;
}

LevelLayout LevelLayout::FromRows(const LevelRows& rows) {
  LevelLayout layout;
  const std::size_t fields = std::min<std::size_t>(rows.size(), LevelLine::kBoardFields);
  for (std::size_t f = 0; f < fields; ++f) {
    const LevelRow& row = rows[f];
    for (std::size_t c = row.size(); c-- > 0;) {
      if (row[c] != 1) continue;
      layout.anchors_.push_back(TileAnchor{static_cast<int>(f / LevelLine::kRowsPerLayer),
                                           static_cast<int>(f % LevelLine::kRowsPerLayer),
                                           static_cast<int>(c)});
    }
  }
  return layout;
}

std::optional<std::string> LevelLayout::Unplayable(const LevelRows& rows) {
  const std::size_t fields = std::min<std::size_t>(rows.size(), LevelLine::kBoardFields);
  std::size_t tiles = 0;
  for (std::size_t f = 0; f < fields; ++f) {
    for (int cell : rows[f]) {
      if (cell != 0 && cell != 1)
        return "field " + std::to_string(f) + " holds the cell " + std::to_string(cell) +
               "; a cell is 0 or 1";
      tiles += cell == 1 ? 1 : 0;
    }
  }
  if (tiles == 0) return std::string("no tiles");
  if (tiles == 1) return std::string("a single tile, which the dealer leaves out: nothing to play");
  if (tiles > kMaxTiles) {
    return std::to_string(tiles) + " tiles, more than the " + std::to_string(kMaxTiles) +
           " the nine layers hold without overlapping";
  }
  return std::nullopt;
}

LevelLayout LevelLayout::FromAnchors(std::vector<TileAnchor> anchors) {
  LevelLayout layout;
  std::erase_if(anchors, [](const TileAnchor& a) {
    return a.layer < 0 || a.layer >= LevelLine::kLayers || a.row < 0 || a.row >= LevelLine::kRowsPerLayer ||
           a.column < 0;
  });
  std::stable_sort(anchors.begin(), anchors.end(), CreatedBefore);
  layout.anchors_ = std::move(anchors);
  return layout;
}

int LevelLayout::TotalLayers() const {
  std::array<bool, LevelLine::kLayers> used{};
  for (const TileAnchor& a : anchors_) used[a.layer] = true;
  return static_cast<int>(std::count(used.begin(), used.end(), true));
}

int LevelLayout::LayerSpan() const {
  int span = 0;
  for (const TileAnchor& a : anchors_) span = std::max(span, a.layer + 1);
  return span;
}

LevelRows LevelLayout::ToRows() const {
  LevelRows rows(LevelLine::kBoardFields);
  for (const TileAnchor& a : anchors_) {
    LevelRow& row = rows[a.layer * LevelLine::kRowsPerLayer + a.row];
    if (row.size() <= static_cast<std::size_t>(a.column)) row.resize(a.column + 1, 0);
    row[a.column] = 1;
  }
  return rows;
}

}  // namespace game
