// The difficulty curve as a picture for `mahjong-tool levels check --plot FILE.png`: per pack the share
// of games the random and the careful player clear, the normal packs in mode order and the daily packs
// after a gap, with the aimed-at shares as grey ticks. Written as an RGB PNG with stored (uncompressed)
// deflate blocks, so it needs no image library. Called once after a check; pure apart from the file.
#pragma once

#include <filesystem>
#include <string>

#include "tools/levels/LevelChecker.h"

namespace tools::levels {

// Draws the report's difficulty figure to `file`; false with `error` filled when the report holds no
// games or the file cannot be written.
bool WriteDifficultyPlot(const PackReport& report, const std::filesystem::path& file, std::string& error);

}  // namespace tools::levels
