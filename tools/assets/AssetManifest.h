// The manifest of a generated asset folder: every file with its size and content hash, sorted by path.
// Written last by the assets command; the checks compare it with the files and with a second run.
#pragma once

#include <filesystem>
#include <string>

namespace tools::assets {

// Text of the manifest for what is under `dir` now (the manifest file itself excluded).
std::string BuildManifest(const std::filesystem::path& dir);
bool WriteManifest(const std::filesystem::path& dir, std::string& error);

}  // namespace tools::assets
