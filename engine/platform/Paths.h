// Where the game keeps its saved data and where it reads its packaged resources from. Set once at start
// (command line), read everywhere. Main thread.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Paths {
 public:
  // The persistent data directory: the override when set, else $XDG_DATA_HOME/mahjong, else
  // $HOME/.local/share/mahjong (in the browser: /data, kept on IndexedDB). Not created here.
  static std::filesystem::path DataDir();
  static void SetDataDirOverride(const std::filesystem::path& dir);

  // The packaged resources (templates, level packs): the override, else $MAHJONG_RESOURCES, else the
  // source tree's resources folder baked in at build time.
  static std::filesystem::path ResourcesDir();
  static void SetResourcesDirOverride(const std::filesystem::path& dir);

  // Generated assets (tile faces, sounds, icons): the override, else $MAHJONG_ASSETS, else the build
  // tree's assets folder baked in at build time when known, else ResourcesDir()/generated.
  static std::filesystem::path AssetsDir();
  static void SetAssetsDirOverride(const std::filesystem::path& dir);
};

}  // namespace engine
