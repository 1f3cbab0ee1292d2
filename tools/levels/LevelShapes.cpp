/*
 * Turns a shape family, a tile and layer target and a random stream into one layout. BuildShape
 * hands a ShapeBuilder to the family's function, which lays layer 0 and then stacks upward; Place
 * refuses what is off the grid, overlapping or unsupported, so the functions may ask freely but
 * must work from the bottom up. Finish moves the result to the corner, or gives an empty layout if
 * it is too large. Positions count half tiles, and a tile spans two rows and two columns from its
 * anchor. The order of random draws is part of the result: adding or moving one changes what the
 * same seed builds.
 */
#include "tools/levels/LevelShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace tools::levels {

using game::LevelLayout;
using game::TileAnchor;

namespace {

constexpr int kLayers = 9;
constexpr int kOriginRow = 2;     // whole-tile row 0 sits here on the working grid
constexpr int kOriginColumn = 4;  // whole-tile column 0 sits here
constexpr int kBrickPercent = 80;

// Whole tiles lie two anchors apart: RowOf(3) = 2 + 6 = 8. The odd steps between are the half-tile
// positions.
int RowOf(int y) {
  return kOriginRow + 2 * y;
}
int ColumnOf(int x) {
  return kOriginColumn + 2 * x;
}

// A rectangle of anchors (inclusive) that a stacking step reads from.
struct Box {
  int rowMin = 0;
  int rowMax = ShapeBuilder::kRows - 1;
  int columnMin = 0;
  int columnMax = ShapeBuilder::kColumns - 1;
  bool Contains(const TileAnchor& t) const {
    return t.row >= rowMin && t.row <= rowMax && t.column >= columnMin && t.column <= columnMax;
  }
};

// Both corners are inclusive: TileBox(2, 2, 4, 3) spans rows 6 to 8 and columns 8 to 12, with
// half-tile anchors in between included.
Box TileBox(int x0, int y0, int x1, int y1) {
  return Box{RowOf(y0), RowOf(y1), ColumnOf(x0), ColumnOf(x1)};
}

// Brick bond: odd layers sit half a tile to the right of even ones, so a tile above rests on two below
// and frees both when it goes. Straight stacks give only one tile access to the one beneath, and the
// dealer then often finds a single free tile with blocked tiles behind it (a dead end).
int BrickOffset(bool brick, int layer) {
  return brick ? layer % 2 : 0;
}
// In brick bond this is +1 going up from an even layer and -1 from an odd one, so the stack sways
// in place instead of drifting right.
int BrickStep(bool brick, int layer) {
  return BrickOffset(brick, layer + 1) - BrickOffset(brick, layer);
}

// Every tile of the layer (inside box) that passes the test gets a tile above it: straight, or half a
// tile aside in brick bond.
void StackCopy(ShapeBuilder& b, int layer, const std::function<bool(const TileAnchor&)>& keep, bool brick,
               Box box = {}) {
  const int step = BrickStep(brick, layer);
  // LayerTiles returns a copy, so Place may add to the builder's list during the loop. The box is
  // tested on the tile below, not on the new one.
  for (const TileAnchor& t : b.LayerTiles(layer)) {
    if (box.Contains(t) && keep(t)) b.Place(layer + 1, t.row, t.column + step);
  }
}

// A tile in the middle of every block of tiles below: over (r, c) when (r, c + 2) and the row below
// reach both halves. Gives the classic half-offset pyramid.
void StackNest(ShapeBuilder& b, int layer, Box box = {}) {
  // A lower tile may sit half a tile aside and still hold up that half, so staggered rows nest
  // too.
  auto below = [&](int row, int column) {
    return b.Has(layer, row, column - 1) || b.Has(layer, row, column) || b.Has(layer, row, column + 1);
  };
  for (const TileAnchor& t : b.LayerTiles(layer)) {
    if (!box.Contains(t) || !b.Has(layer, t.row, t.column + 2)) continue;
    // Tiles at (2, 4), (2, 6), (4, 4) and (4, 6) give one tile at (3, 5). A full rectangle of w by
    // h whole tiles thus carries w - 1 by h - 1 on the next layer.
    if (below(t.row + 2, t.column) && below(t.row + 2, t.column + 2))
      b.Place(layer + 1, t.row + 1, t.column + 1);
  }
}

// A stack (straight or brick bond) over every tile that has side neighbours and, unless rowsOnly, tiles
// above and below.
void StackErode(ShapeBuilder& b, int layer, bool rowsOnly, bool brick, Box box = {}) {
  const int step = BrickStep(brick, layer);
  // Rows of a diamond sit half a tile apart, so a neighbour above or below is accepted one column
  // to either side.
  auto touching = [&](int row, int column) {
    return b.Has(layer, row, column - 1) || b.Has(layer, row, column) || b.Has(layer, row, column + 1);
  };
  for (const TileAnchor& t : b.LayerTiles(layer)) {
    if (!box.Contains(t)) continue;
    // Each run of tiles loses both its ends: five in a row carry three, and those carry one.
    if (!b.Has(layer, t.row, t.column - 2) || !b.Has(layer, t.row, t.column + 2)) continue;
    if (!rowsOnly && (!touching(t.row - 2, t.column) || !touching(t.row + 2, t.column))) continue;
    b.Place(layer + 1, t.row, t.column + step);
  }
}

// Every tile of the layer repeated one step (row and column in half tiles) up the stack.
void StackShift(ShapeBuilder& b, int layer, int dRow, int dColumn, Box box = {}) {
  // The whole layer moves by one step, so its copies cannot overlap each other; Place still drops
  // any that would leave the grid.
  for (const TileAnchor& t : b.LayerTiles(layer)) {
    if (box.Contains(t)) b.Place(layer + 1, t.row + dRow, t.column + dColumn);
  }
}

// For strokes one tile thin (letters): a tile of an upright stroke rises half a tile down its stroke, any
// other half a tile along its row, and the next layer steps back, so each tile above rests on two tiles of
// its stroke instead of standing alone on one.
void StackStrokes(ShapeBuilder& b, int layer) {
  // Down or right by half a tile onto odd layers, and back again onto even ones.
  const int step = (layer + 1) % 2 == 1 ? 1 : -1;
  for (const TileAnchor& t : b.LayerTiles(layer)) {
    // A tile where an upright and a level stroke meet counts as upright. Its step can collide with
    // that of a level neighbour, and Place then keeps whichever came first.
    const bool upright = b.Has(layer, t.row - 2, t.column) || b.Has(layer, t.row + 2, t.column);
    if (upright) {
      b.Place(layer + 1, t.row + step, t.column);
    } else {
      b.Place(layer + 1, t.row, t.column + step);
    }
  }
}

// The position is the anchor on even layers; brick bond adds its offset to odd ones. A height of 3
// fills layers 0 to 2, and 0 fills none.
struct HeightCell {
  int row;
  int column;
  int height;
};

// Stacks: cell i rises to height i, layer by layer so every tile rests on the one below; straight, or in
// brick bond.
void BuildHeights(ShapeBuilder& b, const std::vector<HeightCell>& cells, bool brick) {
  // Cells may repeat a position: with heights 3 and 1 on one spot the second is refused on layer 0
  // and the stack stays 3 high. Heights above kLayers are cut off by the loop.
  for (int layer = 0; layer < kLayers; ++layer) {
    for (const HeightCell& cell : cells) {
      if (cell.height > layer) b.Place(layer, cell.row, cell.column + BrickOffset(brick, layer));
    }
  }
}

// Most stacked shapes are laid in brick bond; some keep straight stacks for their look when they pass
// the dealer's sample.
bool PickBrick(LevelRandom& random) {
  return random.Chance(kBrickPercent);
}

// A target of 4 gives 3, 4 or 5. Near a limit the clamp gathers the draws: target 1 with low 2
// always gives 2.
int PickLayers(const ShapeRequest& request, LevelRandom& random, int low, int high) {
  return std::clamp(request.targetLayers + random.Between(-1, 1), low, high);
}

// Whole-tile width and height near an area, so a family can aim at a tile budget.
std::pair<int, int> PickRect(LevelRandom& random, double area, int minW, int maxW, int minH, int maxH) {
  // The height is drawn first and the width follows from the area: area 24 at height 4 gives 6,
  // then 5 to 7 after the spread. The clamp wins over the area, so a large budget can end up with
  // a smaller base. minH must be at least 1, as h divides.
  const int h = random.Between(minH, maxH);
  int w = static_cast<int>(area / h + 0.5) + random.Between(-1, 1);
  return {std::clamp(w, minW, maxW), h};
}

double BaseShare(LevelRandom& random, int layers) {
  // Rough share of the tiles that sit in layer 0 for a shape of this many layers.
  static constexpr std::array<double, 10> share{1.0, 1.0, 0.6, 0.45, 0.38, 0.33, 0.3, 0.28, 0.26, 0.25};
  // For 100 tiles in 4 layers the base gets 38, and the spread of 0.85 to 1.15 makes that about 32
  // to 44.
  const double base = share[std::clamp(layers, 0, 9)];
  return base * (0.85 + 0.3 * random.Below(101) / 100.0);
}

// ---- pyramids and rectangles ----

void PlaceRect(ShapeBuilder& b, int x0, int y0, int w, int h, bool cutCorners) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
      // In a rectangle two tiles wide the end rows are nothing but corners, so cutting is limited
      // to sizes above two both ways.
      if (cutCorners && corner && w > 2 && h > 2) continue;
      b.Place(0, RowOf(y0 + y), ColumnOf(x0 + x));
    }
  }
}

// Lays one rectangle, or two side by side that share the tile budget, and nests smaller layers on
// top.
void BuildPyramid(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 1, 7);
  const bool twin = random.Chance(22);
  const double area = req.targetTiles * BaseShare(random, layers) / (twin ? 2 : 1);
  auto [w, h] = PickRect(random, area, 2, twin ? 5 : 12, 2, 8);
  const bool cut = random.Chance(30);
  if (twin) {
    const int gap = random.Between(1, 2);
    const int shift = random.Chance(40) ? random.Between(-1, 1) : 0;  // uneven twins
    // A shift of 1 lowers the left twin by a row and -1 lowers the right one; neither goes above
    // row 0.
    PlaceRect(b, 0, std::max(0, shift), w, h, cut);
    PlaceRect(b, w + gap, std::max(0, -shift), w, h, cut);
  } else {
    PlaceRect(b, 0, 0, w, h, cut);
  }
  const bool mixed = random.Chance(30);  // alternate nested and straight layers
  // When a layer is too small to carry another, the step places nothing and the remaining turns do
  // nothing. The drawn layer count is therefore an upper limit, here and in the other stacking
  // loops.
  for (int l = 0; l + 1 < layers; ++l) {
    if (mixed && l % 2 == 1) {
      StackErode(b, l, false, false);
    } else {
      StackNest(b, l);
    }
  }
}

void BuildZiggurat(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 2, 7);
  auto [w, h] = PickRect(random, req.targetTiles * BaseShare(random, layers) * 1.1, 3, 12, 2, 8);
  // Eroding rows as well would end a low shape early: three rows carry one, and that one carries
  // none.
  const bool rowsOnly = h <= 3 || random.Chance(30);
  const bool lean = random.Chance(25);  // the summit off centre: only the right side steps in
  const bool brick = PickBrick(random);
  PlaceRect(b, 0, 0, w, h, random.Chance(20));
  for (int l = 0; l + 1 < layers; ++l) {
    if (lean) {
      // A tile is copied when it has a right neighbour, so each row loses its last tile per layer:
      // 6, 5, 4.
      StackCopy(
          b, l, [&](const TileAnchor& t) { return b.Has(l, t.row, t.column + 2); }, brick);
    } else {
      StackErode(b, l, rowsOnly, brick);
    }
  }
}

// ---- diamonds and hourglasses: rows stepping by half a tile ----

void BuildStaggered(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random, bool hourglass) {
  const int layers = PickLayers(req, random, 1, 6);
  const int h = random.Between(3, 8);
  // A diamond's end rows are h - 1 tiles narrower than its widest, so a width of at least h leaves
  // one tile there.
  const int wideMin = hourglass ? std::max(3, h / 2 + 2) : std::max(3, h);
  const double area = req.targetTiles * BaseShare(random, layers);
  // The rows are narrower than the widest one by about h / 2 on average, which is added back to
  // meet the area.
  int wide = static_cast<int>(area / h + h / 2.0 + 0.5) + random.Between(-1, 1);
  wide = std::clamp(wide, wideMin, 12);
  for (int y = 0; y < h; ++y) {
    // For a diamond with h = 5 and wide = 5, d runs 4, 2, 0, 2, 4. The rows then hold 1, 3, 5, 3,
    // 1 tiles, each starting d half tiles to the right, which keeps them centred.
    int d = std::abs(2 * y - (h - 1));  // half-tile steps from the middle row
    if (hourglass) d = (h - 1) - d;
    const int w = wide - d;
    for (int k = 0; k < w; ++k) b.Place(0, RowOf(y), ColumnOf(0) + d + 2 * k);
  }
  const bool nest = random.Chance(40);
  const bool brick = PickBrick(random);
  for (int l = 0; l + 1 < layers; ++l) {
    if (nest) {
      StackNest(b, l);
    } else {
      // An hourglass is widest in its top and bottom rows, which have no row beyond them, so only
      // the row ends are taken off there.
      StackErode(b, l, hourglass, brick);
    }
  }
}

// ---- crosses ----

void BuildCross(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 1, 6);
  std::vector<HeightCell> cells;
  if (random.Chance(70)) {  // plus
    const int t = random.Between(1, 3);
    int w = random.Between(t + 2, 12);
    int h = random.Between(t + 2, 8);
    // The bar can be centred only when the size and the thickness are both odd or both even: w = 7
    // with t = 2 becomes 6, and the bar takes columns 2 and 3.
    if ((w - t) % 2) --w;
    if ((h - t) % 2) --h;
    const int cx = w - 1;  // doubled centre
    const int cy = h - 1;
    const int reach = std::max(1, std::max(cx, cy));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool across = 2 * y >= h - t && 2 * y < h + t;
        const bool down = 2 * x >= w - t && 2 * x < w + t;
        if (!across && !down) continue;
        const int dist = std::max(std::abs(2 * x - cx), std::abs(2 * y - cy));
        // Height falls with the distance from the centre but stays at least 1. With 5 layers, w =
        // 7, h = 5 and t = 1, the level arm rises 1, 3, 4, 5 from its end to the middle.
        cells.push_back({RowOf(y), ColumnOf(x), std::max(1, layers - dist * layers / (reach + 1))});
      }
    }
  } else {  // saltire, two diagonals two tiles thick
    const int h = random.Between(5, 8);
    const int w = random.Between(std::max(5, h - 1), 12);
    const int span = 2 * (w - 2);  // half-columns from the left tile to the right one
    for (int y = 0; y < h; ++y) {
      // Spreads the diagonal over the rows with rounding, hitting both ends exactly: h = 5 and w =
      // 8 give span 12 and a = 0, 3, 6, 9, 12. The other diagonal is its mirror, span - a.
      const int a = (y * span + (h - 1) / 2) / (h - 1);
      const int dist = std::abs(2 * y - (h - 1));
      const int height = std::max(1, layers - dist * layers / h);
      // Near the crossing the two diagonals repeat or overlap each other's cells; Place keeps the
      // first and refuses the rest.
      for (int col : {a, a + 2, span - a, span - a + 2})
        cells.push_back({RowOf(y), ColumnOf(0) + col, height});
    }
  }
  BuildHeights(b, cells, PickBrick(random));
}

// ---- ellipses: arcs, domes, round rings ----

struct Ellipse {
  // Centre and radii are in units where a half tile is 40 wide and 56.5 high, so a round shape
  // keeps its proportions although tiles are taller than wide.
  double cx, cy, rx, ry;
  // Squared normalised distance of the centre of the tile anchored at (row, column).
  double Distance(int row, int column) const {
    // The tile's centre lies one half tile right of and below its anchor, hence the added 40 and
    // 56.5.
    const double dx = (40.0 * column + 40.0 - cx) / rx;
    const double dy = (56.5 * row + 56.5 - cy) / ry;
    return dx * dx + dy * dy;
  }
};

// Scans each whole-tile column top to bottom and places layer-0 tiles whose centre lies in the band
// [inner, outer) of the ellipse; returns the tiles placed.
std::vector<TileAnchor> PlaceBand(ShapeBuilder& b, const Ellipse& e, int columns, int rows, double inner,
                                  double outer, bool upperHalf) {
  std::vector<TileAnchor> placed;
  for (int x = 0; x < columns; ++x) {
    const int column = ColumnOf(x);
    // Rows advance by half tiles, so each column starts where the curve enters it and the outline
    // looks round. Place refuses the next half step over a tile just laid. The last row tried is
    // that of the last whole tile, so nothing hangs out below.
    for (int row = kOriginRow; row < kOriginRow + 2 * rows - 1; ++row) {
      if (upperHalf && 56.5 * row + 56.5 > e.cy) break;
      const double s = e.Distance(row, column);
      // The outer edge is excluded and the inner one included, so bands that touch never claim the
      // same tile. Both limits are squared because Distance is.
      if (s < inner * inner || s >= outer * outer) continue;
      if (b.Place(0, row, column)) placed.push_back({0, row, column});
    }
  }
  return placed;
}

// For the upper half the centre sits on the bottom edge and the vertical radius is the full
// height: 8 columns by 4 rows give radii 320 and 452, against 320 and 226 for a whole ellipse.
Ellipse BoardEllipse(int columns, int rows, bool upperHalf) {
  const double left = 40.0 * ColumnOf(0);
  const double top = 56.5 * RowOf(0);
  const double width = 80.0 * columns;
  const double height = 113.0 * rows;
  return Ellipse{left + width / 2, upperHalf ? top + height : top + height / 2, width / 2,
                 upperHalf ? height : height / 2};
}

void BuildArc(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 1, 6);
  const int w = random.Between(7, 12);
  const bool clouds = random.Chance(40);
  // With clouds the arc keeps to six rows, which leaves two of the eight for the heaps under its
  // feet.
  const int rows = std::clamp(w / 2 + random.Between(0, 2), 4, clouds ? 6 : 8);
  const Ellipse e = BoardEllipse(w, rows, true);
  // One tile as a share of the radius, taking the larger of the two directions so a band is a full
  // tile thick both at the crown and at the feet.
  const double step = std::max(80.0 / e.rx, 113.0 / e.ry);
  const int bands = random.Between(1, 3);
  const int thick = random.Between(1, 2);
  const int gap = random.Chance(50) ? 1 : 0;
  const int profile = random.Below(3);  // outer bands tallest, inner tallest, or all alike
  std::vector<std::vector<TileAnchor>> placed;
  for (int k = 0; k < bands; ++k) {
    const double outer = 1.0 - k * (thick + gap) * step;
    const double inner = outer - thick * step;
    // Stops before a band shrinks into the centre. With a step of 0.2, thickness 1 and gap 1, the
    // bands are 0.8 to 1.0 and 0.4 to 0.6; a third would reach down to 0 and is left out.
    if (inner <= 0.05) break;
    placed.push_back(PlaceBand(b, e, w, rows, inner, outer, true));
  }
  const int count = static_cast<int>(placed.size());
  const bool brick = PickBrick(random);
  for (int k = 0; k < count; ++k) {
    int height = layers;
    // Three bands with 4 layers rise 4, 3, 2 from the outside in, or 2, 3, 4 for the other sloping
    // profile.
    if (profile == 0) height = std::max(1, layers - k);
    if (profile == 1) height = std::max(1, layers - (count - 1 - k));
    for (int l = 1; l < height; ++l) {
      for (const TileAnchor& t : placed[k]) b.Place(l, t.row, t.column + BrickOffset(brick, l));
    }
  }
  if (clouds) {  // small nested heaps under one or both feet
    const bool both = random.Chance(60);
    const int cw = random.Between(2, 3);
    for (int side = 0; side < (both ? 2 : 1); ++side) {
      const int x0 = side == 0 ? 0 : w - cw;
      PlaceRect(b, x0, rows, cw, 2, false);
    }
    // The box keeps the nesting to the two heap rows; without it the arc's own tiles on layer 0
    // would get nested ones as well.
    StackNest(b, 0, Box{RowOf(rows), RowOf(rows + 1), 0, ShapeBuilder::kColumns - 1});
  }
}

void BuildDome(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 1, 7);
  // An ellipse fills about 0.785 of its bounding rectangle, so the rectangle is made larger by
  // that share.
  const double area = req.targetTiles * BaseShare(random, layers) / 0.78;
  auto [w, h] = PickRect(random, area, 3, 12, 3, 8);
  const Ellipse e = BoardEllipse(w, h, false);
  const std::vector<TileAnchor> base = PlaceBand(b, e, w, h, 0, 1.0, false);
  if (random.Chance(45)) {
    for (int l = 0; l + 1 < layers; ++l) StackNest(b, l);
    return;
  }
  const bool brick = PickBrick(random);
  for (int l = 1; l < layers; ++l) {
    // Each layer keeps a smaller ellipse: with 4 layers the limits are 0.75, 0.5 and 0.25 of the
    // radius. The test uses the tile's place in the base, so the brick offset does not make the
    // dome lopsided.
    const double limit = 1.0 - static_cast<double>(l) / layers;
    for (const TileAnchor& t : base) {
      if (e.Distance(t.row, t.column) < limit * limit) b.Place(l, t.row, t.column + BrickOffset(brick, l));
    }
  }
}

// ---- rings and fortresses ----

void BuildRing(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 1, 6);
  const int w = random.Between(5, 12);
  const int h = random.Between(4, 8);
  std::vector<TileAnchor> ring;
  if (random.Chance(40)) {  // round
    const Ellipse e = BoardEllipse(w, h, false);
    const double step = std::max(80.0 / e.rx, 113.0 / e.ry);
    ring = PlaceBand(b, e, w, h, 1.0 - random.Between(1, 2) * step, 1.0, false);
  } else {
    // Walls two tiles thick need w of 7 and h of 6, which still leaves a yard of 3 by 2.
    const int t = (w >= 7 && h >= 6 && random.Chance(40)) ? 2 : 1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (x < t || x >= w - t || y < t || y >= h - t) {
          // Only tiles really placed are recorded.
          if (b.Place(0, RowOf(y), ColumnOf(x))) ring.push_back({0, RowOf(y), ColumnOf(x)});
        }
      }
    }
  }
  const int style = random.Below(3);
  // Battlements count rows from the first tile of the ring, since a round ring need not start on a
  // whole-tile row.
  const int top = ring.empty() ? 0 : ring.front().row;
  const bool brick = PickBrick(random);
  for (int l = 0; l + 1 < layers; ++l) {
    // The tests read the tile's place on layer 0 (a brick layer sits half a tile aside).
    const int back = BrickOffset(brick, l);
    if (style == 0) {  // solid walls
      StackCopy(
          b, l, [](const TileAnchor&) { return true; }, brick);
    } else if (style == 1) {  // battlements: every other tile rises
      StackCopy(
          b, l, [&](const TileAnchor& t) { return (((t.column - back) / 2 + (t.row - top) / 2) % 2) == 0; },
          brick);
    } else {  // towers where the wall turns
      StackCopy(
          b, l,
          [&](const TileAnchor& t) {
            const int c = t.column - back;
            // Adds up to 0, 1 or 2 side neighbours. A tile passes with at least one side open and
            // a neighbour above or below, and since layer 0 is asked each time, the same places
            // rise on every layer.
            const int sides = b.Has(0, t.row, c - 2) + b.Has(0, t.row, c + 2);
            return sides < 2 && (b.Has(0, t.row - 2, c) || b.Has(0, t.row + 2, c));
          },
          brick);
    }
  }
  if (w >= 7 && h >= 6 && random.Chance(35)) {  // a small heap in the yard
    // The heap starts two tiles in from each side, and an odd width gives up one more column: w =
    // 9 leaves 4. Tiles that would hit the wall of a round ring are refused by Place.
    const int iw = w - 4 - (w % 2);
    const int ih = h - 4;
    PlaceRect(b, 2 + (w - 4 - iw) / 2, 2, iw, ih, false);
    const Box yard = TileBox(2, 2, w - 3, h - 3);
    // The heap stops at three layers however high the walls are.
    for (int l = 0; l + 1 < std::min(layers, 3); ++l) StackNest(b, l, yard);
  }
}

void BuildFortress(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 3, 7);
  const int w = random.Between(8, 12);
  const int h = random.Between(6, 8);
  const int tower = random.Between(1, 2);
  const int towerHeight = layers;
  // Walls reach about half the towers' height, and the battlements add one on alternate tiles: 6
  // layers give towers of 6 and walls of 3 and 4.
  const int wallHeight = std::max(1, layers / 2);
  std::vector<HeightCell> cells;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool inX = x < tower || x >= w - tower;
      const bool inY = y < tower || y >= h - tower;
      if (inX && inY) {
        cells.push_back({RowOf(y), ColumnOf(x), towerHeight});
      } else if (x == 0 || x == w - 1 || y == 0 || y == h - 1) {
        cells.push_back({RowOf(y), ColumnOf(x), wallHeight + ((x + y) % 2 == 0 ? 1 : 0)});
      }
    }
  }
  BuildHeights(b, cells, PickBrick(random));
  const int inset = tower + 1;
  // The inset leaves a one-tile gap around the inner block. With h = 6 and towers two wide nothing
  // is left inside, since 6 - 2 * 3 = 0, and the block is skipped.
  if (w - 2 * inset >= 2 && h - 2 * inset >= 2) {
    PlaceRect(b, inset, inset, w - 2 * inset, h - 2 * inset, false);
    const Box keep = TileBox(inset, inset, w - 1 - inset, h - 1 - inset);
    for (int l = 0; l + 1 < layers; ++l) StackNest(b, l, keep);
  }
}

// ---- towers, stairs, bridges ----

void BuildTowers(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 2, 8);
  const bool plinth = random.Chance(35);
  const int count = random.Between(2, 5);
  std::vector<int> widths;
  int total = 0;
  for (int i = 0; i < count; ++i) {
    widths.push_back(random.Between(1, 3));
    total += widths.back();
  }
  // Towers get gaps only if they fit twelve columns with them. Otherwise they stand side by side
  // and the widest are shaved: five of width 3 become 2, 2, 2, 3, 3. At most five towers share
  // more than twelve columns when this runs, so the widest is at least 3 and none shrinks to
  // nothing.
  const int gap = total + count - 1 <= 12 ? 1 : 0;
  while (total + gap * (count - 1) > 12) {
    auto widest = std::max_element(widths.begin(), widths.end());
    --*widest;
    --total;
  }
  const int depthMax = random.Between(2, 8);
  const bool aligned = random.Chance(50);
  std::vector<HeightCell> cells;
  const int w = total + gap * (count - 1);
  if (plinth) {
    for (int y = 0; y < depthMax; ++y) {
      for (int x = 0; x < w; ++x) cells.push_back({RowOf(y), ColumnOf(x), 1});
    }
  }
  int x0 = 0;
  const bool tapered = random.Chance(50);
  for (int i = 0; i < count; ++i) {
    if (widths[i] <= 0) continue;
    // Aligned towers start at the top row with a depth of their width plus one; the others get a
    // random depth and a start that keeps them within depthMax.
    const int depth = aligned ? std::min(depthMax, widths[i] + 1) : random.Between(1, depthMax);
    const int y0 = aligned ? 0 : random.Between(0, depthMax - depth);
    // The plinth takes up a layer, so towers standing on it are made one higher.
    const int height = random.Between(std::max(2, layers - 2), layers) + (plinth ? 1 : 0);
    for (int y = 0; y < depth; ++y) {
      for (int x = 0; x < widths[i]; ++x) {
        const int edge = std::min({x, widths[i] - 1 - x, y, depth - 1 - y});
        // The rim of a tapered tower stays two below its height, the next ring one below, and the
        // inside reaches it in full.
        const int hgt = tapered ? std::max(1, height - 2 + std::min(edge, 2)) : height;
        cells.push_back({RowOf(y0 + y), ColumnOf(x0 + x), std::min(hgt, kLayers)});
      }
    }
    x0 += widths[i] + gap;
  }
  // Where a tower stands on the plinth, keep the taller cell only.
  std::map<std::pair<int, int>, int> tallest;
  for (const HeightCell& c : cells) {
    // A position seen for the first time starts at 0. The map also sorts the cells by row and
    // column, so the placing order is fixed.
    int& hgt = tallest[{c.row, c.column}];
    hgt = std::max(hgt, c.height);
  }
  cells.clear();
  for (const auto& [pos, hgt] : tallest) cells.push_back({pos.first, pos.second, hgt});
  BuildHeights(b, cells, PickBrick(random));
}

void BuildStairs(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 2, 8);
  // Steps from 1 to the layer count average (layers + 1) / 2 tiles per cell: 60 tiles in 5 layers
  // need a base of 20.
  auto [w, h] = PickRect(random, req.targetTiles * 2.0 / (layers + 1), 4, 12, 2, 8);
  const int kind = random.Below(4);  // rising right, rising left, diagonal, valley
  std::vector<HeightCell> cells;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int step = 0;
      // Integer division makes steps of equal width: w = 8 with 4 layers gives heights 1, 1, 2, 2,
      // 3, 3, 4, 4. The highest x gives layers - 1, so the top never exceeds the layer count.
      if (kind == 0) step = x * layers / w;
      if (kind == 1) step = (w - 1 - x) * layers / w;
      if (kind == 2) step = (x + y) * layers / (w + h - 1);
      // The valley is highest at both ends: w = 8 with 4 layers gives 4, 3, 2, 1, 1, 2, 3, 4.
      if (kind == 3) step = std::abs(2 * x - (w - 1)) * layers / (w + 1);
      cells.push_back({RowOf(y), ColumnOf(x), 1 + step});
    }
  }
  BuildHeights(b, cells, PickBrick(random));
}

void BuildBridge(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  const int layers = PickLayers(req, random, 2, 7);
  const int w = random.Between(8, 12);
  const int h = random.Between(4, 8);
  const int pier = random.Between(1, 2);
  const int pierWidth = random.Between(1, 2);
  const bool uneven = random.Chance(35);
  // The deck is two rows deep and centred, or half a row high of centre when h is odd: h = 6 gives
  // rows 2 and 3, h = 5 gives rows 1 and 2.
  const int deck0 = (h - 2) / 2;
  const int left = pier;
  const int right = w - pier - pierWidth;
  const bool rails = h >= 5 && random.Chance(50);
  std::vector<HeightCell> cells;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool onDeck = y == deck0 || y == deck0 + 1;
      const bool onPier = (x >= left && x < left + pierWidth) || (x >= right && x < right + pierWidth);
      int height = 0;
      if (onDeck) {
        const int mid2 = left + right + pierWidth - 1;  // doubled middle of the span
        const int half2 = std::max(1, right - left);    // doubled half-span
        const int u = std::abs(2 * x - mid2);
        // A parabola, flat at the piers and highest in mid-span, multiplied before dividing to
        // keep the fraction. With 5 layers, left = 1, right = 8 and pier width 1, columns 2, 3 and
        // 4 get heights 2, 3 and 3.
        height = 1 + std::max(0, (layers - 2) * (half2 * half2 - u * u) / (half2 * half2));
        // The approaches outside the piers stay one layer high.
        if (x < left || x >= right + pierWidth) height = 1;
      }
      if (onPier) {
        const int top = layers + (uneven && x >= right ? 1 : 0);
        // Off the deck a pier is just a foot of one or two layers; on the deck it rises to the
        // full height as a pylon.
        height = std::max(height, onDeck ? top : 1 + (layers > 3 ? 1 : 0));
      }
      if (rails && !onDeck && !onPier && (y == deck0 - 1 || y == deck0 + 2) && x % 2 == 0) height = 1;
      if (height > 0) cells.push_back({RowOf(y), ColumnOf(x), std::min(height, kLayers)});
    }
  }
  BuildHeights(b, cells, PickBrick(random));
}

// ---- letters ----

const std::map<char, std::vector<std::string>>& Font() {
  // Each glyph must have seven rows of five characters, because BuildLetter indexes them without
  // checking.
  static const std::map<char, std::vector<std::string>> font = {
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
      {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
      {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
      {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
      {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
      {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
      {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
  };
  return font;
}

const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = {
      "GO", "OK", "HI", "UP", "NO", "ON", "IT", "AT", "OH", "AH", "YO", "WE", "ME", "BE", "DO", "SO", "TO",
      "US", "IF", "IN", "OX", "AX", "MY", "BY", "HA", "LO", "JO", "PI", "XO", "ZA", "QI", "KA", "EH", "OW"};
  return words;
}

void BuildLetter(ShapeBuilder& b, const ShapeRequest& req, LevelRandom& random) {
  std::string text;
  // A negative level index draws one of sixty texts at random.
  const int index = req.levelIndex >= 0 ? req.levelIndex : random.Below(60);
  if (index < 26) {
    text = std::string(1, static_cast<char>('A' + index));
  } else {
    // Index 26 is "GO". The list holds 34 words, so indexes 26 to 59 use each once and 60 would
    // start over.
    text = Words()[(index - 26) % Words().size()];
  }
  // Bold strokes are two tiles wide, making a letter ten tiles across. Two of those with their gap
  // would take 21, more than Finish accepts, so words stay thin at 11.
  const bool bold = text.size() == 1 && random.Chance(75);
  const int sx = bold ? 2 : 1;
  const int layers = PickLayers(req, random, 1, 5);
  std::vector<TileAnchor> strokes;
  int x0 = 0;
  for (char ch : text) {
    const auto& glyph = LetterGlyph(ch);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 5; ++x) {
        if (glyph[y][x] != '#') continue;
        for (int s = 0; s < sx; ++s) {
          if (b.Place(0, RowOf(y), ColumnOf(x0 + x * sx + s)))
            strokes.push_back({0, RowOf(y), ColumnOf(x0 + x * sx + s)});
        }
      }
    }
    x0 += 5 * sx + 1;
  }
  // Raised along the strokes, embossed (each layer half a tile down and right, the next back), or with
  // nested caps where the strokes are two tiles thick.
  const int style = random.Below(3);
  for (int l = 0; l + 1 < layers; ++l) {
    if (style == 0) {
      StackStrokes(b, l);
    } else if (style == 1) {
      const int step = (l + 1) % 2 == 1 ? 1 : -1;
      StackShift(b, l, step, step);
    } else {
      const int before = static_cast<int>(b.LayerTiles(l + 1).size());
      StackNest(b, l);
      // Nesting needs blocks two tiles thick. If it added nothing, the letter would stay flat, so
      // the layer is raised along the strokes instead.
      if (static_cast<int>(b.LayerTiles(l + 1).size()) == before) StackStrokes(b, l);
    }
  }
}

}  // namespace

const std::vector<std::string>& LetterGlyph(char letter) {
  // Characters without a glyph, lower case included, get a blank of the full size, so indexing it
  // stays in range and draws nothing.
  static const std::vector<std::string> blank(7, ".....");
  const auto& font = Font();
  auto it = font.find(letter);
  return it == font.end() ? blank : it->second;
}

const char* ShapeFamilyName(ShapeFamily family) {
  switch (family) {
    case ShapeFamily::Pyramid:
      return "pyramid";
    case ShapeFamily::Ziggurat:
      return "ziggurat";
    case ShapeFamily::Diamond:
      return "diamond";
    case ShapeFamily::Hourglass:
      return "hourglass";
    case ShapeFamily::Cross:
      return "cross";
    case ShapeFamily::Ring:
      return "ring";
    case ShapeFamily::Towers:
      return "towers";
    case ShapeFamily::Stairs:
      return "stairs";
    case ShapeFamily::Bridge:
      return "bridge";
    case ShapeFamily::Arc:
      return "arc";
    case ShapeFamily::Dome:
      return "dome";
    case ShapeFamily::Letter:
      return "letter";
    case ShapeFamily::Fortress:
      return "fortress";
  }
  // Reached only by a value outside the enum.
  return "?";
}

// One byte per possible anchor. A tile marks its anchor alone, not the four cells it spans, which
// is why the overlap tests look at neighbouring anchors.
ShapeBuilder::ShapeBuilder() : grid_(kLayers * kRows * kColumns, 0) {}

bool ShapeBuilder::Inside(int layer, int row, int column) const {
  return layer >= 0 && layer < kLayers && row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

// Positions off the grid simply read as empty, so callers can probe past the edges.
bool ShapeBuilder::Has(int layer, int row, int column) const {
  return Inside(layer, row, column) && grid_[Index(layer, row, column)] != 0;
}

// Two tiles share space when their anchors differ by at most one row and one column: (4, 4) and
// (5, 5) overlap, while (4, 4) and (4, 6) only touch.
bool ShapeBuilder::Overlaps(int layer, int row, int column) const {
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if (Has(layer, row + dr, column + dc)) return true;
    }
  }
  return false;
}

// Resting on part of a single tile is enough.
bool ShapeBuilder::Supported(int layer, int row, int column) const {
  return layer == 0 || Overlaps(layer - 1, row, column);
}

bool ShapeBuilder::Covered(int layer, int row, int column) const {
  for (int l = layer + 1; l < kLayers; ++l) {
    if (Overlaps(l, row, column)) return true;
  }
  return false;
}

bool ShapeBuilder::Place(int layer, int row, int column) {
  // The tile also needs the row and column after its anchor, so the last of each cannot hold one.
  if (!Inside(layer, row, column) || row + 1 >= kRows || column + 1 >= kColumns) return false;
  if (Overlaps(layer, row, column) || !Supported(layer, row, column)) return false;
  grid_[Index(layer, row, column)] = 1;
  // The grid answers position queries and the list keeps the placing order; both must change
  // together.
  tiles_.push_back({layer, row, column});
  return true;
}

std::vector<TileAnchor> ShapeBuilder::LayerTiles(int layer) const {
  std::vector<TileAnchor> out;
  for (const TileAnchor& t : tiles_) {
    if (t.layer == layer) out.push_back(t);
  }
  return out;
}

LevelLayout ShapeBuilder::Finish() const {
  if (tiles_.empty()) return {};
  int rowMin = kRows, rowMax = 0, columnMin = kColumns, columnMax = 0;
  for (const TileAnchor& t : tiles_) {
    rowMin = std::min(rowMin, t.row);
    rowMax = std::max(rowMax, t.row);
    columnMin = std::min(columnMin, t.column);
    columnMax = std::max(columnMax, t.column);
  }
  // Anchor spans of 14 rows and 34 columns allow shapes of up to 8 by 18 whole tiles. Anything
  // larger gives an empty layout, which the caller has to treat as a failed variant.
  if (rowMax - rowMin > 14 || columnMax - columnMin > 34) return {};
  std::vector<TileAnchor> moved;
  moved.reserve(tiles_.size());
  for (const TileAnchor& t : tiles_) moved.push_back({t.layer, t.row - rowMin, t.column - columnMin});
  return LevelLayout::FromAnchors(std::move(moved));
}

LevelLayout BuildShape(ShapeFamily family, const ShapeRequest& request, LevelRandom& random) {
  ShapeBuilder b;
  // A family without a case would build nothing and come out as an empty layout.
  switch (family) {
    case ShapeFamily::Pyramid:
      BuildPyramid(b, request, random);
      break;
    case ShapeFamily::Ziggurat:
      BuildZiggurat(b, request, random);
      break;
    case ShapeFamily::Diamond:
      BuildStaggered(b, request, random, false);
      break;
    case ShapeFamily::Hourglass:
      BuildStaggered(b, request, random, true);
      break;
    case ShapeFamily::Cross:
      BuildCross(b, request, random);
      break;
    case ShapeFamily::Ring:
      BuildRing(b, request, random);
      break;
    case ShapeFamily::Towers:
      BuildTowers(b, request, random);
      break;
    case ShapeFamily::Stairs:
      BuildStairs(b, request, random);
      break;
    case ShapeFamily::Bridge:
      BuildBridge(b, request, random);
      break;
    case ShapeFamily::Arc:
      BuildArc(b, request, random);
      break;
    case ShapeFamily::Dome:
      BuildDome(b, request, random);
      break;
    case ShapeFamily::Letter:
      BuildLetter(b, request, random);
      break;
    case ShapeFamily::Fortress:
      BuildFortress(b, request, random);
      break;
  }
  return b.Finish();
}

// Removes up to count tiles from the outside inward, in left-right pairs where it can so the shape
// stays symmetric. Only tiles with nothing above them go, or the ones on top would lose their
// support.
LevelLayout TrimTiles(const LevelLayout& layout, int count) {
  std::vector<TileAnchor> tiles = layout.Anchors();
  if (count <= 0 || tiles.empty()) return layout;
  constexpr int kRowsGrid = 18;
  constexpr int kColumnsGrid = 40;
  std::vector<std::uint8_t> grid(kLayers * kRowsGrid * kColumnsGrid, 0);
  auto cell = [&](int layer, int row, int column) -> std::uint8_t* {
    if (layer < 0 || layer >= kLayers || row < 0 || row >= kRowsGrid || column < 0 ||
        column >= kColumnsGrid) {
      return nullptr;
    }
    return &grid[(layer * kRowsGrid + row) * kColumnsGrid + column];
  };
  for (const TileAnchor& t : tiles) {
    if (auto* c = cell(t.layer, t.row, t.column)) *c = 1;
  }
  auto covered = [&](const TileAnchor& t) {
    for (int l = t.layer + 1; l < kLayers; ++l) {
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          auto* c = cell(l, t.row + dr, t.column + dc);
          if (c && *c) return true;
        }
      }
    }
    return false;
  };
  int rowSum = 0, columnSum = 0;  // doubled centre of the bounds
  {
    int r0 = 1000, r1 = -1, c0 = 1000, c1 = -1;
    for (const TileAnchor& t : tiles) {
      r0 = std::min(r0, t.row), r1 = std::max(r1, t.row);
      c0 = std::min(c0, t.column), c1 = std::max(c1, t.column);
    }
    // Doubled so a centre between two anchors stays a whole number. It is taken once, before any
    // removal, which keeps the mirror axis fixed while the shape shrinks.
    rowSum = r0 + r1;
    columnSum = c0 + c1;
  }
  auto distance = [&](const TileAnchor& t) {
    // Half-tile steps are weighted by their true width and height; the doubled scale does not
    // matter, as distances are only compared.
    const double dx = (2 * t.column - columnSum) * 40.0;
    const double dy = (2 * t.row - rowSum) * 56.5;
    return dx * dx + dy * dy;
  };
  auto removeAt = [&](std::size_t i) {
    if (auto* c = cell(tiles[i].layer, tiles[i].row, tiles[i].column)) *c = 0;
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(i));
  };
  int removed = 0;
  while (removed < count && !tiles.empty()) {
    std::size_t best = tiles.size();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      if (covered(tiles[i])) continue;
      if (best == tiles.size()) {
        best = i;
        continue;
      }
      const double di = distance(tiles[i]), db = distance(tiles[best]);
      // At equal distance the higher tile goes first, and after that the earlier one in the list.
      if (di > db || (di == db && tiles[i].layer > tiles[best].layer)) best = i;
    }
    if (best == tiles.size()) break;
    // Copied because removeAt erases the entry and shifts those behind it.
    const TileAnchor gone = tiles[best];
    removeAt(best);
    ++removed;
    // Checked before the partner is taken, so an odd count is met exactly and leaves the last
    // tile's partner standing.
    if (removed >= count) break;
    // Reflects the column about the centre: with a column sum of 10, column 2 maps to 8. A tile on
    // the axis maps to itself and has no partner.
    const TileAnchor mirror{gone.layer, gone.row, columnSum - gone.column};
    if (mirror == gone) continue;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      // The partner may be absent or still covered; then just the one tile goes.
      if (tiles[i] == mirror && !covered(tiles[i])) {
        removeAt(i);
        ++removed;
        break;
      }
    }
  }
  // Keep the shape against row 0 and column 0, as Finish leaves it.
  int rowMin = 1000, columnMin = 1000;
  // With no tiles left the minimums stay at 1000, but the next loop then has nothing to move.
  for (const TileAnchor& t : tiles)
    rowMin = std::min(rowMin, t.row), columnMin = std::min(columnMin, t.column);
  for (TileAnchor& t : tiles) t.row -= rowMin, t.column -= columnMin;
  return LevelLayout::FromAnchors(std::move(tiles));
}

}  // namespace tools::levels
