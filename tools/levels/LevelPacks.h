// The twenty-three level packs the game ships: their names in chapter order, their folders, how many
// levels each must hold and where their files live. Shared by the generate, check and show commands.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::levels {

enum class PackKind { Normal, Daily };

struct PackInfo {
  PackKind kind;
  int chapter;       // 1-based position in the loading order of its kind
  std::string name;  // "1.Novice", "3.dailylv3"
  int levels;        // levels the game asks for: 60 per mode, 124 per daily difficulty

  std::string Folder() const { return kind == PackKind::Normal ? "normal" : "daily"; }
  // "normal/1.Novice.txt": the resource path "Level/normal/1.Novice" plus the file suffix.
  std::filesystem::path RelativeFile() const;
};

const std::vector<PackInfo>& AllPacks();

// The repository's (or the configured) resources/Level folder.
std::filesystem::path DefaultLevelDir();

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace tools::levels
