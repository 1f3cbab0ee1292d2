/*
 * Builds the fixed pack table once and turns its entries into relative file paths; two more
 * helpers give the level folder and read a file whole. RelativeFile carries no root, so it has to
 * be joined to a folder before use.
 */
#include "tools/levels/LevelPacks.h"

#include <fstream>
#include <sstream>

#include "engine/platform/Paths.h"

namespace tools::levels {

std::filesystem::path PackInfo::RelativeFile() const {
  return std::filesystem::path(Folder()) / (name + ".txt");
}

const std::vector<PackInfo>& AllPacks() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const std::vector<PackInfo> packs = [] {
    const char* normal[] = {"1.Novice",      "2.Intermediate", "3.Regular",   "4.Rainbow",   "5.Advanced",
                            "6.Expert",      "7.Proficient",   "8.Master",    "9.Letter",    "10.Mania",
                            "11.Specialist", "12.RegularB",    "13.RainbowB", "14.Super",    "15.Champion",
                            "16.Hero",       "17.RegularC",    "18.RainbowC", "19.Designer", "20.Artist"};
    const char* daily[] = {"1.dailylv1", "2.dailylv2", "3.dailylv3"};
    std::vector<PackInfo> list;
    // Array order is chapter order: normal[8] is "9.Letter" and gets chapter 9, so a new name must
    // go in at its number.
    for (int i = 0; i < 20; ++i) list.push_back(PackInfo{PackKind::Normal, i + 1, normal[i], 60});
    for (int i = 0; i < 3; ++i) list.push_back(PackInfo{PackKind::Daily, i + 1, daily[i], 124});
    return list;
  }();
  return packs;
}

std::filesystem::path DefaultLevelDir() {
  return engine::Paths::ResourcesDir() / "Level";
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tools::levels
