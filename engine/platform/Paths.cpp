#include "engine/platform/Paths.h"

#include <cstdlib>

namespace engine {
namespace {

struct PathState {
  std::filesystem::path dataDir;
  std::filesystem::path resourcesDir;
  std::filesystem::path assetsDir;
};

PathState& State() {
  static PathState state;
  return state;
}

// An empty path stands for both an unset and an empty variable, so callers test only empty().
std::filesystem::path FromEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path Paths::DataDir() {
  if (!State().dataDir.empty()) return State().dataDir;
#ifdef __EMSCRIPTEN__
  // In the browser: the folder the page mounts on IndexedDB before the game starts (app/web/pre.js).
  return "/data";
#endif
  if (auto xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "mahjong";
  if (auto home = FromEnv("HOME"); !home.empty()) return home / ".local/share/mahjong";
  return std::filesystem::current_path() / "mahjong-data";
}

void Paths::SetDataDirOverride(const std::filesystem::path& dir) {
  // Kept absolute: addresses made from it (file:/// pictures of the cache) must not depend on the
  // working folder.
  std::error_code ec;
  // An empty dir is stored unchanged, which clears the override; if the conversion fails, dir is
  // kept as given.
  const std::filesystem::path absolute = dir.empty() ? dir : std::filesystem::absolute(dir, ec);
  State().dataDir = ec ? dir : absolute;
}

std::filesystem::path Paths::ResourcesDir() {
  if (!State().resourcesDir.empty()) return State().resourcesDir;
  if (auto env = FromEnv("MAHJONG_RESOURCES"); !env.empty()) return env;
  return MAHJONG_RESOURCES_DIR;
}

void Paths::SetResourcesDirOverride(const std::filesystem::path& dir) {
  State().resourcesDir = dir;
}

std::filesystem::path Paths::AssetsDir() {
  if (!State().assetsDir.empty()) return State().assetsDir;
  if (auto env = FromEnv("MAHJONG_ASSETS"); !env.empty()) return env;
#ifdef MAHJONG_ASSETS_DIR
  return MAHJONG_ASSETS_DIR;
#else
  // Goes through the getter, so a resources override moves this fallback too.
  return ResourcesDir() / "generated";
#endif
}

void Paths::SetAssetsDirOverride(const std::filesystem::path& dir) {
  State().assetsDir = dir;
}

}  // namespace engine
