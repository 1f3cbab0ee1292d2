// Writes every tile theme of the theme table (faces and body), their previews and contact sheets. Called by
// the assets command; runs once per build.
#pragma once

#include <filesystem>
#include <string>

namespace tools::assets {

bool WriteTileThemes(const std::filesystem::path& outDir, bool contactSheets, std::string& error);

}  // namespace tools::assets
