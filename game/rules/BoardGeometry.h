// The board's fixed geometry: layout constants, how the board is scaled and placed to fit the screen, and
// the coordinate offsets of the freedom rule. Pure data and functions; the game screen and the level
// tools share them so that what the checker measures is what the player sees.
#pragma once

#include <array>

#include "game/rules/LevelLayout.h"

namespace game {

// One offset of the freedom rule: the step applied to the coordinate and the grid step it stands for.
struct GridOffset {
  int coordinate;  // added to column + 36 x row as it stands, without any row test
  int row;         // the intended step in rows
  int column;      // the intended step in columns
};

// The rows and columns used by any tile of a board, over all layers; empty until widened.
struct BoardBounds {
  int beginRow = 1000;
  int endRow = -1;
  int beginColumn = 1000;
  int endColumn = -1;

  void Widen(int row, int column);
  bool Empty() const { return endRow < 0; }
};

// What AutoScale computes: the board size in canvas units, the uniform scale and the board position.
struct BoardFit {
  double width = 0;
  double height = 0;
  double scale = 1;
  double x = 0;
  double y = 0;  // grows upwards
};

// A rectangle of the drawn board in the board's own units (scale 1, y grows upwards); empty until widened.
struct BoardExtent {
  double left = 0;
  double right = -1;
  double top = 0;
  double bottom = 0;

  bool Empty() const { return right < left; }
  double Width() const { return Empty() ? 0 : right - left; }
  double Height() const { return Empty() ? 0 : top - bottom; }
  void Widen(const BoardExtent& other);
};

// Where a tile sits inside its layer container at scale 1.
struct TilePosition {
  double x = 0;
  double y = 0;
};

class BoardGeometry {
 public:
  static constexpr int kLayers = 9;
  static constexpr int kRowsPerLayer = 16;
  static constexpr int kCoordinateStride = 36;
  static constexpr double kColumnPitch = 40;
  static constexpr double kPlaceRowPitch = 56.5;
  static constexpr double kFitRowPitch = 55;
  static constexpr double kLayerExtra = 9;
  static constexpr double kMarginWidth = 90;
  static constexpr double kMarginHeight = 180;
  static constexpr double kReferenceWidth = 720;
  static constexpr double kReferenceHeight = 1000;
  static constexpr double kCentringHeight = 1100;
  static constexpr double kShowStartDelay = 1;   // seconds before layer 0 moves in
  static constexpr double kShowLayerOffset = 8;  // units right and up per layer index
  static constexpr double kHideDelay = 0.3;      // seconds

  // The tile's drawn body against its placed position (Prefabs/UIMahjong: an 80 x 113 tile whose view is
  // 88 x 121, moved 4 left and 4 down), so the thickness edge reaches 8 units left of the anchor column.
  static constexpr double kTileDrawnLeft = -8;
  static constexpr double kTileDrawnRight = 80;
  static constexpr double kTileDrawnTop = 0;
  static constexpr double kTileDrawnBottom = -121;
  // The part of the 720 x 1100 reference area the board may use: from its top (under the header) down to
  // the bottom bar (1280 - 110 - 150), and the least free space kept on every side of the drawn board.
  static constexpr double kBoardAreaHeight = 1020;
  static constexpr double kBoardMargin = 8;

  // Side neighbours (two columns away, same row, one row up, one row down) and covering tiles (at most one
  // column and one row away), in the order they are tried.
  static constexpr std::array<GridOffset, 3> kLeftOffsets{{{-2, 0, -2}, {-38, -1, -2}, {34, 1, -2}}};
  static constexpr std::array<GridOffset, 3> kRightOffsets{{{2, 0, 2}, {-34, -1, 2}, {38, 1, 2}}};
  static constexpr std::array<GridOffset, 9> kTopOffsets{{{1, 0, 1},
                                                          {-35, -1, 1},
                                                          {37, 1, 1},
                                                          {-1, 0, -1},
                                                          {-37, -1, -1},
                                                          {35, 1, -1},
                                                          {0, 0, 0},
                                                          {-36, -1, 0},
                                                          {36, 1, 0}}};

  static constexpr int Coordinate(int row, int column) { return column + kCoordinateStride * row; }

  // True when the offset taken from this column leaves the 36-column row, so the coordinate lands at the
  // far end of the neighbouring row instead of where the step was meant to go.
  static constexpr bool Wraps(int column, const GridOffset& offset) {
    const int target = column + offset.column;
    return target < 0 || target >= kCoordinateStride;
  }

  static BoardBounds BoundsOf(const LevelLayout& layout);

  // The fit of a board with these bounds and this many occupied layers:
  // width = 90 + 40 x (endcolumn - begincolumn) + 9 x (layers - 1),
  // height = 180 + 55 x (endrow - beginrow) + 9 x (layers - 1), scale = min(720 / width, 1000 / height),
  // x = ((720 - width) / 2 - 40 x begincolumn) x scale, y = -((1100 - height) / 2 - 55 x beginrow) x scale.
  static BoardFit AutoScale(int beginrow, int endrow, int begincolumn, int endcolumn, int totalLayers);
  static BoardFit AutoScale(const BoardBounds& bounds, int totalLayers);
  // The fit of a whole layout by the formula above; a layout without tiles keeps scale 1 at the origin, as a
  // fresh board does.
  static BoardFit Fit(const LevelLayout& layout);

  // Where one tile is drawn once its layer has moved in (8 units right and up per layer).
  static BoardExtent TileExtent(int layer, int row, int column);
  static BoardExtent ExtentOf(const LevelLayout& layout);
  // The board as the game shows it: the formula's scale while the drawn extent fits the board area with
  // the margin on every side, else the scale that makes it fit; the drawn extent centred in that area.
  // Same position convention as AutoScale (the game screen's frame shifts by the scale about its centre).
  // An empty extent keeps the formula's fit.
  static BoardFit FitDrawn(const BoardFit& formula, const BoardExtent& drawn);
  // The fit the game gives a whole layout (FitDrawn of its formula fit and its extent).
  static BoardFit ShownFit(const LevelLayout& layout);

  static TilePosition ShowPosition(int row, int column);
};

}  // namespace game
