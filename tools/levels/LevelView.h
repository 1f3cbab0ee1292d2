// Draws one layout as text for level designers: a summary, a height map of the whole board and one grid
// per layer with every tile as a small box (heavy when the tile is free). Used by `levels show`.
#pragma once

#include <string>

#include "game/rules/LevelLayout.h"

namespace tools::levels {

std::string RenderLayout(const game::LevelLayout& layout);

}  // namespace tools::levels
