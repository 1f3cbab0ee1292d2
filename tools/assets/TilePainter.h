// Paints the tile body (`g_bg_medium`) and the ink-only face images of a theme. Stateless; called once per
// theme and face by the asset command.
#pragma once

#include "tools/assets/Canvas.h"
#include "tools/assets/TileFaceTable.h"
#include "tools/assets/TileGlyphs.h"
#include "tools/assets/TileTheme.h"

namespace tools::assets {

// The body: top face with a soft bevel and the thickness edge to the lower left. kTileWidthPx x
// kTileHeightPx, transparent outside the tile.
Canvas PaintTileBody(const TileTheme& theme);

// The face: only the coloured ink, placed on the top face of a tile image of the body's size, transparent
// elsewhere, so the game draws it straight over the (possibly tinted) body.
Canvas PaintTileFace(const TileTheme& theme, const TileFace& face, const GlyphInk& ink);

// Which ink colour a stroke group of a face gets.
Ink InkOf(const TileFace& face, const InkPart& part, bool traditionalColours);

}  // namespace tools::assets
