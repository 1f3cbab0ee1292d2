// The UI icons (hint, shuffle, undo, options, trophy, ...): shapes drawn white or gold on transparent,
// kIconSizePx square. Stateless; the assets command writes them to icons/<name>.png.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/assets/Canvas.h"

namespace tools::assets {

// Every icon in a fixed order, with its file name (without ".png").
std::vector<std::pair<std::string, Canvas>> PaintIcons();

}  // namespace tools::assets
