// Grid layout: children in cells from the upper left, fixed columns or as many as fit, inactive skipped.
#include <gtest/gtest.h>

#include "engine/scene/GridLayout.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "tests/support/TestHost.h"

namespace {

struct GridCase {
  const char* what;
  int columns;
  bool horizontal;
  int index;
  engine::Vec2 lowerLeft;  // of the cell, in the grid's space with the origin at its lower left
};

class Grid : public ::testing::TestWithParam<GridCase> {};

TEST_P(Grid, PlacesTheChildInItsCell) {
  const GridCase& c = GetParam();
  testing_support::TestHost host;
  engine::Node* root = host.scene().CreateRoot("Canvas");
  engine::Node* g = root->AddChild("Grid");
  g->rect.pivot = {0, 0};
  g->rect.sizeDelta = {330, 250};
  g->grid.emplace();
  g->grid->cellSize = {100, 50};
  g->grid->spacing = {10, 20};
  g->grid->padding = {5, 15};
  g->grid->constraintCount = c.columns;
  g->grid->horizontal = c.horizontal;
  for (int i = 0; i < 7; ++i) {
    const std::string n = std::to_string(i);
    g->AddChild("C" + n);
  }
  g->child(1)->SetActive(false);  // skipped: the others close up
  engine::GridLayout::Apply(g);
  engine::Node* child = g->child(static_cast<size_t>(c.index));
  engine::Rect r = engine::Layout::LocalRect(child);
  engine::Vec3 p = child->localPosition();
  EXPECT_FLOAT_EQ(p.x + r.x, c.lowerLeft.x) << c.what;
  EXPECT_FLOAT_EQ(p.y + r.y, c.lowerLeft.y) << c.what;
  EXPECT_EQ(child->Size(), (engine::Vec2{100, 50})) << c.what;
}

// Cell (col, row) has its lower left at (5 + col * 110, 250 - 15 - row * 70 - 50).
INSTANTIATE_TEST_SUITE_P(Cells, Grid,
                         ::testing::Values(GridCase{"first cell", 3, false, 0, {5, 185}},
                                           GridCase{"after the inactive child", 3, false, 2, {115, 185}},
                                           GridCase{"second row", 3, false, 4, {5, 115}},
                                           GridCase{"as many columns as fit (3)", 0, false, 5, {115, 115}},
                                           GridCase{"columns first, two rows", 2, true, 3, {115, 185}},
                                           GridCase{"columns first, second row", 2, true, 2, {5, 115}}));

}  // namespace
