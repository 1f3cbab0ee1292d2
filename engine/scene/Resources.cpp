/*
 * Checks a resource name part by part before joining it to the resources directory; LoadText then
 * reads the file whole, in binary mode, so line endings arrive unchanged.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

std::filesystem::path Resources::FileFor(const std::string& path, const char* extension) {
  std::filesystem::path rel(path);
  if (path.empty() || rel.is_absolute()) return {};
  for (const auto& part : rel) {
    if (part == "..") return {};
  }
  // The extension is appended, not swapped in, so a dot in the name survives: "1.Novice" with
  // ".txt" gives "1.Novice.txt".
  return Paths::ResourcesDir() / (path + extension);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto file = FileFor(path, ".txt");
  if (file.empty()) {
    Log::Error("resource path refused: '" + path + "'");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("resource not found: '" + path + "' (" + file.string() + ")");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
