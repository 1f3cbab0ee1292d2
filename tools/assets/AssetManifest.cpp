/*
 * Lists the files under a folder as lines of relative path, byte count and 64-bit hash, and can
 * write that list into the folder. Because the paths are relative, two folders with the same
 * contents give the same text.
 */
#include "tools/assets/AssetManifest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/assets/AssetPaths.h"

namespace tools::assets {

std::string BuildManifest(const std::filesystem::path& dir) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string rel = std::filesystem::relative(entry.path(), dir).generic_string();
    // The manifest cannot list itself, as writing it would change its own size and hash.
    if (rel != kManifestName) files.push_back(rel);
  }
  // Directory iteration has no fixed order; sorting makes the text repeatable.
  std::sort(files.begin(), files.end());
  std::string text;
  for (const std::string& rel : files) {
    std::ifstream in(dir / rel, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char line[64];
    std::snprintf(line, sizeof line, " %zu %016llx\n", bytes.size(), static_cast<unsigned long long>(hash));
    text += rel + line;
  }
  return text;
}

bool WriteManifest(const std::filesystem::path& dir, std::string& error) {
  std::string text = BuildManifest(dir);
  std::ofstream out(dir / kManifestName, std::ios::binary);
  out << text;
  if (!out) {
    error = "cannot write " + (dir / kManifestName).string();
    return false;
  }
  return true;
}

}  // namespace tools::assets
