// The look of one tile theme: body colours, thickness edge and the ink palette of the faces, one per row of
// the game's theme table and in its order. Constant data; the tile painters read them at build time.
#pragma once

#include <array>
#include "game/themes/TileThemeTable.h"
#include "tools/assets/Canvas.h"

namespace tools::assets {

// Ink colours a face is painted with; each theme maps them to its own palette.
enum class Ink { Dark, Red, Green, Blue, Pink, Purple, Gold, Orange, Sky, Brown, Count };

struct EdgeLayer {
  int toDepthPx;  // this band paints the edge from the previous band's depth up to here
  Rgba nearFace;
  Rgba farFromFace;
};

struct TileTheme {
  TileThemeInfo row;  // the theme it paints: output folder ("mj01") and name
  Rgba faceTop, faceBottom;
  Rgba highlight, shade;  // top-left and bottom-right bevel of the top face
  Rgba faceOutline;
  float faceOutlineWidth;  // px
  std::array<EdgeLayer, 2> edge;
  Rgba silhouette;  // thin line around the whole tile
  std::array<Rgba, static_cast<size_t>(Ink::Count)> ink;
  bool traditionalColours;  // several colours per face (dots, red sticks) or one colour per suit
  float boldPx;             // extra stroke weight of the ink at output size
  float engraveOpacity;     // light line under the ink that reads as carved
};

const std::array<TileTheme, TileThemeTable::kCount>& TileThemes();

}  // namespace tools::assets
