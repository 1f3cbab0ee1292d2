/*
 * Builds sprite paths for tile themes from the theme table and the image folders on disk. Faces
 * lists a folder on the first request and answers later ones from a process-wide map until
 * ClearCache empties it.
 */
#include "game/board/ThemeFaces.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "game/themes/TileThemeTable.h"

namespace {
std::map<int, std::vector<std::string>>& Cache() {
  static std::map<int, std::vector<std::string>> cache;
  return cache;
}
}  // namespace

std::string ThemeFaces::Folder(int theme) {
  const TileThemeInfo* row = TileThemeTable::Find(theme);
  return row ? std::string(row->folder) : std::string();
}

std::string ThemeFaces::Body(int theme) {
  std::string folder = Folder(theme);
  return folder.empty() ? std::string() : folder + "/" + kBody;
}

const std::vector<std::string>& ThemeFaces::Faces(int theme) {
  auto& cache = Cache();
  if (auto it = cache.find(theme); it != cache.end()) return it->second;
  // The entry is created before the folder is read, so an empty result is remembered too and the
  // disk is not searched again. References to map values survive later insertions, but ClearCache
  // ends them.
  std::vector<std::string>& faces = cache[theme];
  std::string folder = Folder(theme);
  if (folder.empty()) return faces;
  std::error_code ec;
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::AssetsDir() / folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    std::string stem = entry.path().stem().string();
    if (stem != kBody) names.push_back(stem);
  }
  // Directory order is unspecified, so sorting fixes each face's index. The order is that of text:
  // "10" comes before "2", but after "02".
  std::sort(names.begin(), names.end());
  for (const auto& n : names) faces.push_back(folder + "/" + n);
  if (faces.empty()) {
    engine::Log::Error("tile theme " + std::to_string(theme) + ": no face images in " +
                       (engine::Paths::AssetsDir() / folder).string());
  }
  return faces;
}

void ThemeFaces::ClearCache() {
  Cache().clear();
}
