#include "game/rules/BoardGeometry.h"

#include <algorithm>

namespace game {

namespace {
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
  fit.width = kMarginWidth + kColumnPitch * (endcolumn - begincolumn) + kLayerExtra * (totalLayers - 1);
  fit.height = kMarginHeight + kFitRowPitch * (endrow - beginrow) + kLayerExtra * (totalLayers - 1);
  fit.scale = std::min(kReferenceWidth / fit.width, kReferenceHeight / fit.height);
  fit.x = ((kReferenceWidth - fit.width) * 0.5 - kColumnPitch * begincolumn) * fit.scale;
  fit.y = -((kCentringHeight - fit.height) * 0.5 - kFitRowPitch * beginrow) * fit.scale;
  return fit;
}

BoardFit BoardGeometry::AutoScale(const BoardBounds& bounds, int totalLayers) {
  return AutoScale(bounds.beginRow, bounds.endRow, bounds.beginColumn, bounds.endColumn, totalLayers);
}

BoardFit BoardGeometry::Fit(const LevelLayout& layout) {
  if (layout.Empty()) return BoardFit{};
  return AutoScale(BoundsOf(layout), layout.TotalLayers());
}

void BoardExtent::Widen(const BoardExtent& other) {
  if (other.Empty()) return;
  if (Empty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  right = std::max(right, other.right);
  top = std::max(top, other.top);
  bottom = std::min(bottom, other.bottom);
}

BoardExtent BoardGeometry::TileExtent(int layer, int row, int column) {
  const TilePosition p = ShowPosition(row, column);
  const double lift = kShowLayerOffset * layer;
  return BoardExtent{p.x + lift + kTileDrawnLeft, p.x + lift + kTileDrawnRight, p.y + lift + kTileDrawnTop,
                     p.y + lift + kTileDrawnBottom};
}

BoardExtent BoardGeometry::ExtentOf(const LevelLayout& layout) {
  BoardExtent extent;
  for (const TileAnchor& a : layout.Anchors()) extent.Widen(TileExtent(a.layer, a.row, a.column));
  return extent;
}

BoardFit BoardGeometry::FitDrawn(const BoardFit& formula, const BoardExtent& drawn) {
  if (drawn.Empty()) return formula;
  BoardFit fit = formula;
  // The formula measures anchors at a 55-unit row pitch, so it can leave the drawn board a little too
  // large for the area (and off-centre); only then is its scale lowered.
  const double room = std::min((kReferenceWidth - 2 * kBoardMargin) / std::max(drawn.Width(), 1.0),
                               (kBoardAreaHeight - 2 * kBoardMargin) / std::max(drawn.Height(), 1.0));
  fit.scale = std::min(formula.scale, room);
  const double s = fit.scale;
  const double centreX = (drawn.left + drawn.right) * 0.5;
  const double centreY = (drawn.top + drawn.bottom) * 0.5;
  // The frame moves its corner by (1 - s) x half the reference area, so the board's own position puts
  // the extent's centre on the area's centre once that shift is added.
  fit.x = s * (kReferenceWidth * 0.5 - centreX);
  fit.y = (kCentringHeight - kBoardAreaHeight) * 0.5 - s * (kCentringHeight * 0.5 + centreY);
  return fit;
}

BoardFit BoardGeometry::ShownFit(const LevelLayout& layout) {
  return FitDrawn(Fit(layout), ExtentOf(layout));
}

TilePosition BoardGeometry::ShowPosition(int row, int column) {
  return TilePosition{kColumnPitch * column, -kPlaceRowPitch * row};
}

}  // namespace game
