// Packaged resources by path, as the game names them ("Prefabs/UIHome", "Level/normal/1.Novice"):
// templates are `<path>.json` and text resources `<path>.txt` below the resources directory. Paths
// that climb out of it are refused. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Resources {
 public:
  // The file for a resource path and extension; empty when the path is unsafe (absolute, "..").
  static std::filesystem::path FileFor(const std::string& path, const char* extension);
  // The text of `<path>.txt`; nullopt (and an error line) when missing or unreadable.
  static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace engine
