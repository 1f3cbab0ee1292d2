#include <gtest/gtest.h>

#include "game/rules/BoardGeometry.h"

namespace game {
namespace {

TEST(BoardGeometryAutoScale, SmallLayoutByHand) {
  // Rows 0..2, columns 0..4, two layers:
  // width 90 + 40 x 4 + 9 = 259, height 180 + 55 x 2 + 9 = 299, scale min(720/259, 1000/299) = 720/259.
  const LevelLayout layout = LevelLayout::FromAnchors({{0, 0, 0}, {0, 0, 2}, {0, 2, 4}, {1, 1, 1}});
  const BoardFit fit = BoardGeometry::Fit(layout);
  EXPECT_DOUBLE_EQ(fit.width, 259);
  EXPECT_DOUBLE_EQ(fit.height, 299);
  EXPECT_DOUBLE_EQ(fit.scale, 720.0 / 259.0);
  EXPECT_DOUBLE_EQ(fit.x, 230.5 * 720.0 / 259.0);   // ((720 - 259) / 2 - 0) x scale
  EXPECT_DOUBLE_EQ(fit.y, -400.5 * 720.0 / 259.0);  // -((1100 - 299) / 2 - 0) x scale

  // The same shape two columns right and one row down: only the position changes.
  const LevelLayout moved = LevelLayout::FromAnchors({{0, 1, 2}, {0, 1, 4}, {0, 3, 6}, {1, 2, 3}});
  const BoardFit shifted = BoardGeometry::Fit(moved);
  EXPECT_DOUBLE_EQ(shifted.scale, fit.scale);
  // The empty columns and rows before the board are taken off before scaling: two columns are 2 x
  // 40 = 80 and one row is 55.
  EXPECT_DOUBLE_EQ(shifted.x, (230.5 - 80) * 720.0 / 259.0);
  EXPECT_DOUBLE_EQ(shifted.y, -(400.5 - 55) * 720.0 / 259.0);
}

TEST(BoardGeometryAutoScale, HeightLimitedBoard) {
  // Rows 0..14 and columns 0..2 in one layer: width 170, height 180 + 770 = 950; 1000/950 < 720/170.
  const BoardFit fit = BoardGeometry::AutoScale(0, 14, 0, 2, 1);
  EXPECT_DOUBLE_EQ(fit.width, 170);
  EXPECT_DOUBLE_EQ(fit.height, 950);
  EXPECT_DOUBLE_EQ(fit.scale, 1000.0 / 950.0);
}

TEST(BoardGeometryAutoScale, BoundsIgnoreLayers) {
  const LevelLayout layout = LevelLayout::FromAnchors({{0, 0, 0}, {4, 15, 0}});
  const BoardBounds bounds = BoardGeometry::BoundsOf(layout);
  EXPECT_EQ(bounds.beginRow, 0);
  EXPECT_EQ(bounds.endRow, 15);
  // The bounds span all layers together, so rows 0 to 15 count although no layer holds both. Two
  // layers are in use, which gives 180 + 825 + 9 = 1014.
  EXPECT_DOUBLE_EQ(BoardGeometry::Fit(layout).height, 180 + 55 * 15 + 9 * (2 - 1));
}

TEST(BoardGeometryAutoScale, SingleCellBoardGrowsWithLayers) {
  for (int layers = 1; layers <= 9; ++layers) {
    const BoardFit fit = BoardGeometry::AutoScale(3, 3, 5, 5, layers);
    EXPECT_DOUBLE_EQ(fit.width, 90 + 9 * (layers - 1));
    EXPECT_DOUBLE_EQ(fit.height, 180 + 9 * (layers - 1));
  }
  // Height decides here: 1000 / 180 is about 5.56, below 720 / 90 = 8.
  EXPECT_NEAR(BoardGeometry::AutoScale(0, 0, 0, 0, 1).scale, 5.56, 0.005);
}

TEST(BoardGeometryAutoScale, EmptyLayoutKeepsScaleOne) {
  const BoardFit fit = BoardGeometry::Fit(LevelLayout{});
  // An empty layout has no bounds to measure, so it gets scale 1 at the origin.
  EXPECT_DOUBLE_EQ(fit.scale, 1);
  EXPECT_DOUBLE_EQ(fit.x, 0);
  EXPECT_DOUBLE_EQ(fit.y, 0);
  EXPECT_TRUE(BoardGeometry::BoundsOf(LevelLayout{}).Empty());
}

TEST(BoardGeometryOffsets, OrderAndWrapping) {
  EXPECT_EQ(BoardGeometry::kLeftOffsets[0].coordinate, -2);
  // A row has 36 columns, so 38 means one row down and two columns right, and 0 is the same cell.
  EXPECT_EQ(BoardGeometry::kRightOffsets[2].coordinate, 38);
  EXPECT_EQ(BoardGeometry::kTopOffsets[6].coordinate, 0);
  struct Case {
    int column;
    GridOffset offset;
    bool wraps;
  };
  // Adding an offset to a cell's number can slip into a neighbouring row: column 34 plus 2 is 36,
  // which is column 0 of the next row. Wraps has to report that so it is not taken for a
  // neighbour, while 33 plus 2 still ends on the last column, 35.
  const Case cases[] = {
      {0, BoardGeometry::kLeftOffsets[0], true},  // lands on column 34 of the row above
      {1, BoardGeometry::kLeftOffsets[1], true},    {2, BoardGeometry::kLeftOffsets[2], false},
      {34, BoardGeometry::kRightOffsets[0], true},  // lands on column 0 of the row below
      {33, BoardGeometry::kRightOffsets[1], false}, {35, BoardGeometry::kTopOffsets[0], true},
      {34, BoardGeometry::kTopOffsets[2], false},   {0, BoardGeometry::kTopOffsets[3], true},
      {0, BoardGeometry::kTopOffsets[7], false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardGeometry::Wraps(c.column, c.offset), c.wraps) << c.column << " " << c.offset.coordinate;
  }
}

TEST(BoardGeometry, ShowPosition) {
  const TilePosition p = BoardGeometry::ShowPosition(3, 5);
  // Column 5 gives 5 x 40 = 200. Row 3 gives 3 x 55 = 165 plus 4.5, negative because rows run
  // downwards.
  EXPECT_DOUBLE_EQ(p.x, 200);
  EXPECT_DOUBLE_EQ(p.y, -169.5);
}

}  // namespace
}  // namespace game
