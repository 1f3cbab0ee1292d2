// Contact sheets: one picture per theme with every face on its body (labelled by index, also at the
// smallest board scale and in a small tinted stack), and one of all icons. For people checking the assets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/assets/Canvas.h"
#include "tools/assets/TextPainter.h"
#include "tools/assets/TileTheme.h"

namespace tools::assets {

// A tile as the board shows it: body tinted, face over it, scaled so the top face is `faceWidthPx` wide.
Canvas ComposeTile(const Canvas& body, const Canvas& face, Rgba tint, float faceWidthPx);

Canvas TileContactSheet(const TileTheme& theme, const Canvas& body, const std::vector<Canvas>& faces,
                        TextPainter& text);

// A small picture of a few stacked tiles, as the options dialog previews a theme.
Canvas ThemePreview(const Canvas& body, const std::vector<Canvas>& faces);

Canvas IconContactSheet(const std::vector<std::pair<std::string, Canvas>>& icons, TextPainter& text);

}  // namespace tools::assets
