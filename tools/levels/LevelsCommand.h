// `mahjong-tool levels`: generate, check and show the level packs. Registers itself with the tool
// dispatcher; the entry point is public so tests can drive it with argument lists.
#pragma once

#include <string>
#include <vector>

namespace tools::levels {

// args exclude "levels": generate [OUT_DIR] | check [DIR] | show FILE LEVEL. Returns the exit code.
int RunLevelsCommand(const std::vector<std::string>& args);

}  // namespace tools::levels
