// Writes the UI icons to icons/ and, when asked, their contact sheet. Called by the assets command.
#pragma once

#include <filesystem>
#include <string>

namespace tools::assets {

bool WriteIcons(const std::filesystem::path& outDir, bool contactSheet, std::string& error);

}  // namespace tools::assets
