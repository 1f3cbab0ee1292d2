/*
 * Builds pictures for looking over painted assets: tile sheets, a theme preview and an icon sheet,
 * returned as canvases for the caller to save. Tiles, in a grid or a stack, go through
 * ComposeTile, which tints the body, lays the face on top and resizes the result. Stacks are lists
 * of board positions that DrawBoard sorts back to front and turns into pixels. The sheets work out
 * their row counts first, because the canvas height and the offsets of later sections depend on
 * them.
 */
#include "tools/assets/ContactSheet.h"

#include <cmath>
#include <cstdio>

#include "tools/assets/Shapes.h"
#include "tools/assets/TileGeometry.h"

namespace tools::assets {
namespace {

constexpr Rgba kFree{1, 1, 1, 1};
constexpr Rgba kBlocked{135 / 255.0f, 135 / 255.0f, 135 / 255.0f, 1};
constexpr Rgba kSelected{60 / 255.0f, 160 / 255.0f, 1, 1};

Canvas Background(int width, int height) {
  Canvas sheet(width, height);
  sheet.Fill([](float, float) { return -1e6f; }, VerticalGradient(0, Hex(0x1A6B50), height, Hex(0x0B3A2B)));
  return sheet;
}

// A tile's place in half-tile steps: neighbours in the samples are two columns or two rows apart,
// and an odd column or row puts a tile across those below.
struct Placed {
  int column, row, layer, face;
  Rgba tint;
};

// Draws tiles at board positions (units: columns of 40, rows of 56.5, layers 8 right and up) in the
// board's order: layer by layer, rows top to bottom, and right to left within a row.
void DrawBoard(Canvas& sheet, const Canvas& body, const std::vector<Canvas>& faces, std::vector<Placed> tiles,
               float unitPx, int originX, int originY) {
  // Later tiles paint over earlier ones, so this order is what makes upper layers cover lower
  // ones. The list is a by-value copy, so the caller's order is kept.
  std::stable_sort(tiles.begin(), tiles.end(), [](const Placed& a, const Placed& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.row != b.row) return a.row < b.row;
    return a.column > b.column;
  });
  for (const Placed& t : tiles) {
    // The modulo lets the samples name indices below 42 with a smaller set, such as 31 landing on
    // face 1 of 10, but it needs at least one face.
    Canvas tile = ComposeTile(body, faces[t.face % faces.size()], t.tint, kFaceWidthUnits * unitPx);
    // At 0.7 px per unit, column 3, row 1, layer 1 gives a face at (128 * 0.7, 48.5 * 0.7), about
    // (89.6, 34) from the origin.
    float faceX = (40.0f * t.column + 8.0f * t.layer) * unitPx,
          faceY = (56.5f * t.row - 8.0f * t.layer) * unitPx;
    // The picture's left edge lies a depth's width left of its face, so that amount is taken off
    // to land the face itself on the board position.
    int x = originX + static_cast<int>(std::lround(faceX - kDepthUnits * unitPx));
    int y = originY + static_cast<int>(std::lround(faceY));
    sheet.Draw(tile, x, y);
  }
}

}  // namespace

Canvas ComposeTile(const Canvas& body, const Canvas& face, Rgba tint, float faceWidthPx) {
  Canvas tile = body;
  // Tinting comes before the face is drawn so that only the body changes colour. The face canvas
  // shares the body's top-left corner and full-size pixels.
  tile.Tint(tint);
  tile.Draw(face, 0, 0);
  float scale = faceWidthPx / kFaceWidthPx;
  return tile.Resampled(static_cast<int>(std::lround(kTileWidthPx * scale)),
                        static_cast<int>(std::lround(kTileHeightPx * scale)));
}

Canvas TileContactSheet(const TileTheme& theme, const Canvas& body, const std::vector<Canvas>& faces,
                        TextPainter& text) {
  const int margin = 28, columns = 11, cellW = 104, cellH = 152;
  // Rounds up to whole rows: 42 faces in 11 columns give (42 + 10) / 11 = 4 rows, and the same sum
  // for 14 columns below gives 3.
  const int rows = static_cast<int>((faces.size() + columns - 1) / columns);
  const int smallColumns = 14, smallCellW = 70, smallCellH = 96;
  const int smallRows = static_cast<int>((faces.size() + smallColumns - 1) / smallColumns);
  const int width = margin * 2 + columns * cellW;
  const int gridTop = 76, smallTop = gridTop + rows * cellH + 44,
            boardTop = smallTop + smallRows * smallCellH + 44;
  const int height = boardTop + 330;
  Canvas sheet = Background(width, height);
  Rgba label = Hex(0xF3EBD3), dim = Hex(0xBFD8CC);
  text.Draw(sheet,
            std::string(theme.row.folder) + "  " + std::string(theme.row.title) + "  (" +
                std::to_string(faces.size()) + " faces, at 1 px per unit)",
            26, label, margin, 24);
  for (size_t i = 0; i < faces.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    // Half of kTileWidthPx is taken as the tile's width at one pixel per unit, so half of what is
    // left of the cell centres it.
    int x = margin + col * cellW + (cellW - kTileWidthPx / 2) / 2, y = gridTop + row * cellH;
    sheet.Draw(ComposeTile(body, faces[i], kFree, kFaceWidthUnits), x, y);
    char index[24];
    std::snprintf(index, sizeof index, "%02zu", i);
    text.Draw(sheet, index, 17, label, x + kTileWidthPx / 4 + 4, y + kTileHeightPx / 2 + 4, true);
  }
  text.Draw(sheet, "At the smallest board scale (top face 56 units wide)", 20, dim, margin, smallTop - 32);
  for (size_t i = 0; i < faces.size(); ++i) {
    int col = static_cast<int>(i) % smallColumns, row = static_cast<int>(i) / smallColumns;
    sheet.Draw(ComposeTile(body, faces[i], kFree, 56), margin + col * smallCellW,
               smallTop + row * smallCellH);
  }
  text.Draw(sheet, "Stacked as on the board: free, blocked (grey) and selected (blue)", 20, dim, margin,
            boardTop - 32);
  std::vector<Placed> board;
  int face = 0;
  for (int row = 0; row < 6; row += 2)
    for (int column = 0; column < 10; column += 2) {
      bool edge = column == 0 || column == 8;
      // Stepping by 7 modulo 42 spreads the faces: 0, 7, 14, 21, 28, 35, then 0 again. Only the
      // two end columns are shown as free in this layer.
      board.push_back({column, row, 0, (face++ * 7) % 42, edge ? kFree : kBlocked});
    }
  for (int row = 1; row < 4; row += 2)
    for (int column = 3; column < 6; column += 2) board.push_back({column, row, 1, (face++ * 5) % 42, kFree});
  board.push_back({4, 2, 2, 33, kSelected});
  board[0].tint = kSelected;
  DrawBoard(sheet, body, faces, board, 0.7f, margin + 8, boardTop + 16);
  // The same stack at 1 unit per pixel to the right shows the bevel and the edge up close.
  std::vector<Placed> close = {{0, 0, 0, 0, kBlocked},
                               {2, 0, 0, 9, kFree},
                               {1, 1, 1, 18, kFree},
                               {0, 2, 0, 27, kFree},
                               {2, 2, 0, 31, kBlocked}};
  DrawBoard(sheet, body, faces, close, 1.0f, margin + 560, boardTop + 24);
  return sheet;
}

Canvas ThemePreview(const Canvas& body, const std::vector<Canvas>& faces) {
  // No background is filled, so the preview stays transparent around the tiles.
  Canvas preview(240, 200);
  std::vector<Placed> tiles = {{0, 0, 0, 31, kFree},
                               {2, 0, 0, 9, kFree},
                               {4, 0, 0, 0, kFree},
                               {1, 1, 1, 18, kFree},
                               {3, 1, 1, 34, kFree}};
  DrawBoard(preview, body, faces, tiles, 0.8f, 18, 26);
  return preview;
}

Canvas IconContactSheet(const std::vector<std::pair<std::string, Canvas>>& icons, TextPainter& text) {
  const int margin = 24, columns = 6, cellW = 170, cellH = 190;
  const int rows = static_cast<int>((icons.size() + columns - 1) / columns);
  const int width = margin * 2 + columns * cellW, height = 70 + rows * cellH + 150;
  Canvas sheet = Background(width, height);
  text.Draw(sheet, "icons (128 x 128)", 26, Hex(0xF3EBD3), margin, 22);
  for (size_t i = 0; i < icons.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    int x = margin + col * cellW + (cellW - kIconSizePx) / 2, y = 70 + row * cellH;
    sheet.Fill(RoundRect(x - 6, y - 6, x + kIconSizePx + 6, y + kIconSizePx + 6, 18), Hex(0x000000, 0.18f));
    sheet.Draw(icons[i].second, x, y);
    text.Draw(sheet, icons[i].first, 17, Hex(0xBFD8CC), x + kIconSizePx / 2, y + kIconSizePx + 12, true);
  }
  // Icons as they sit on a pill button, at button size.
  int y = 70 + rows * cellH + 20;
  // Ten buttons 100 px apart need 1000 px and so fit the sheet's 1068; further icons are left out
  // of this row.
  for (size_t i = 0; i < icons.size() && i < 10; ++i) {
    int x = margin + static_cast<int>(i) * 100;
    sheet.Fill(RoundRect(x, y, x + 88, y + 88, 44),
               VerticalGradient(y, Hex(0x3FA57A), y + 88, Hex(0x1E6E4F)));
    sheet.Fill(Intersect(RoundRect(x, y, x + 88, y + 88, 44), RoundRect(x + 6, y + 4, x + 82, y + 40, 20)),
               Hex(0xFFFFFF, 0.16f));
    sheet.Draw(icons[i].second.Resampled(56, 56), x + 16, y + 16);
  }
  return sheet;
}

}  // namespace tools::assets
