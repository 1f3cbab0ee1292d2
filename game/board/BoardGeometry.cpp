#include "game/board/BoardGeometry.h"

#include <algorithm>

namespace game {

namespace {
// Evaluated at compile time, so an offset whose coordinate disagrees with its row and column step
// stops the build. The left and right tables are read through bare pointers, three entries each,
// so the loop bound must follow their size.
constexpr bool OffsetsAgree() {
  for (const auto* set : {BoardGeometry::kLeftOffsets.data(), BoardGeometry::kRightOffsets.data()}) {
    for (int i = 0; i < 3; ++i) {
      if (set[i].coordinate != BoardGeometry::Coordinate(set[i].row, set[i].column)) return false;
    }
  }
  for (const GridOffset& o : BoardGeometry::kTopOffsets) {
    if (o.coordinate != BoardGeometry::Coordinate(o.row, o.column)) return false;
  }
  return true;
}
static_assert(OffsetsAgree(), "every coordinate offset must be its row and column step");
}  // namespace

void BoardBounds::Widen(int row, int column) {
  beginRow = std::min(beginRow, row);
  endRow = std::max(endRow, row);
  beginColumn = std::min(beginColumn, column);
  endColumn = std::max(endColumn, column);
}

BoardBounds BoardGeometry::BoundsOf(const LevelLayout& layout) {
  BoardBounds bounds;
  for (const TileAnchor& a : layout.Anchors()) bounds.Widen(a.row, a.column);
  return bounds;
}

BoardFit BoardGeometry::AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn, int totalLayers) {
  BoardFit fit;
  // Spans run between anchors, so a board with one column and one layer is just the margin wide;
  // each further layer adds kLayerExtra both ways.
  fit.width = kMarginWidth + kColumnPitch * (endcolumn - begincolumn) + kLayerExtra * (totalLayers - 1);
  fit.height = kMarginHeight + kFitRowPitch * (endrow - beginrow) + kLayerExtra * (totalLayers - 1);
  // The smaller ratio wins, so both dimensions fit.
  fit.scale = std::min(kReferenceWidth / fit.width, kReferenceHeight / fit.height);
  // Half the spare width centres the board, and the second term cancels the empty columns before
  // the first: starting at column 2 moves it back two pitches.
  fit.x = ((kReferenceWidth - fit.width) * 0.5 - kColumnPitch * begincolumn) * fit.scale;
  fit.y = -((kCentringHeight - fit.height) * 0.5 - kFitRowPitch * beginrow) * fit.scale;
  return fit;
}

BoardFit BoardGeometry::AutoScale(const BoardBounds& bounds, int totalLayers) {
  return AutoScale(bounds.beginRow, bounds.endRow, bounds.beginColumn, bounds.endColumn, totalLayers);
}

BoardFit BoardGeometry::Fit(const LevelLayout& layout) {
  // Returns before bounds that no anchor has widened can reach the formula.
  if (layout.Empty()) return BoardFit{};
  return AutoScale(BoundsOf(layout), layout.TotalLayers());
}

TilePosition BoardGeometry::ShowPosition(int row, int column) {
  // Rows go down as y falls: row 2, column 3 lies three column pitches right and two
  // kPlaceRowPitch down, not the kFitRowPitch that AutoScale uses.
  return TilePosition{kColumnPitch * column, -kPlaceRowPitch * row};
}

}  // namespace game
