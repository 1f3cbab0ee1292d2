#include "tools/levels/LevelView.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/rules/BoardGeometry.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelClearing.h"

namespace tools::levels {

using game::TileAnchor;

std::string RenderLayout(const game::LevelLayout& layout) {
  std::string out;
  char line[160];
  const LayoutMetrics m = MeasureLayout(layout);
  std::snprintf(line, sizeof line,
                "%d tiles, %d layers, %.1f x %.1f tiles, scale %.3f, %.0f%% blocked at start\n", m.tiles,
                m.layers, m.widthTiles, m.heightTiles, m.scale, 100 * m.blocked);
  out += line;
  // An empty layout gets the metrics line alone, with no grids.
  if (layout.Empty()) return out;

  const game::BoardBounds bounds = game::BoardGeometry::BoundsOf(layout);
  const int rows = std::max(0, bounds.endRow) + 2;
  const int columns = std::max(0, bounds.endColumn) + 2;

  // Height map: how many tiles stack over each half-tile cell.
  std::vector<std::vector<int>> height(rows, std::vector<int>(columns, 0));
  for (const TileAnchor& t : layout.Anchors()) {
    for (int dr = 0; dr < 2; ++dr) {
      for (int dc = 0; dc < 2; ++dc) {
        // A tile covers 2 x 2 cells from its anchor, and cells at negative positions are skipped
        // one by one. The layer grids below instead leave out the whole tile.
        if (t.row + dr >= 0 && t.column + dc >= 0) ++height[t.row + dr][t.column + dc];
      }
    }
  }
  out += "\nheight map (tiles over each half-tile cell):\n";
  for (int r = 0; r < rows; ++r) {
    out += "  ";
    for (int c = 0; c < columns; ++c) {
      const int h = height[r][c];
      out += h == 0 ? '.' : (h > 9 ? '+' : static_cast<char>('0' + h));
    }
    out += '\n';
  }

  PositionBoard board(layout.Anchors());
  for (int layer = 0; layer < layout.LayerSpan(); ++layer) {
    // Cells are strings because each box glyph takes several bytes in UTF-8.
    std::vector<std::vector<std::string>> cells(rows, std::vector<std::string>(columns, "\u00b7"));
    int count = 0, free = 0;
    for (int i = 0; i < static_cast<int>(layout.TileCount()); ++i) {
      const TileAnchor& t = layout.Anchors()[i];
      if (t.layer != layer || t.row < 0 || t.column < 0) continue;
      const bool isFree = board.IsFree(i);
      ++count;
      free += isFree ? 1 : 0;
      static const char* light[4] = {"\u250c", "\u2510", "\u2514", "\u2518"};
      static const char* heavy[4] = {"\u250f", "\u2513", "\u2517", "\u251b"};
      const char** glyph = isFree ? heavy : light;
      for (int k = 0; k < 4; ++k) {
        // k counts the corners row by row: k = 2 gives row + 1, column + 0, the lower left corner.
        std::string& cell = cells[t.row + k / 2][t.column + k % 2];
        cell = cell == "\u00b7" ? glyph[k] : "#";  // '#' marks overlapping tiles
      }
    }
    std::snprintf(line, sizeof line, "\nlayer %d: %d tiles, %d free\n", layer, count, free);
    out += line;
    for (int r = 0; r < rows; ++r) {
      out += "  ";
      for (int c = 0; c < columns; ++c) out += cells[r][c];
      out += '\n';
    }
  }
  return out;
}

}  // namespace tools::levels
