#include "game/rules/BoardSave.h"

#include <map>
#include <set>
#include <tuple>

namespace game {
namespace {
constexpr int kLayers = 9;
constexpr int kRows = 16;

// The cells of the layout that hold a tile, as (layer, row, column).
std::set<std::tuple<int, int, int>> Cells(const LevelRows& layout) {
  std::set<std::tuple<int, int, int>> cells;
  for (int layer = 0; layer < kLayers; ++layer) {
    for (int row = 0; row < kRows; ++row) {
      const size_t field = static_cast<size_t>(kRows * layer + row);
      if (field >= layout.size()) continue;
      for (size_t column = 0; column < layout[field].size(); ++column) {
        if (layout[field][column] == 1) cells.insert({layer, row, static_cast<int>(column)});
      }
    }
  }
  return cells;
}

// Checks a list of tile numbers taken two by two; `faceMatch` also asks each pair to share a face.
std::string PairListProblem(const BoardSave& s, const std::vector<int>& list, const char* what,
                            bool faceMatch, std::vector<bool>* taken) {
  if (list.size() % 2 != 0) return std::string(what) + " holds an odd count of tiles";
  for (size_t i = 0; i < list.size(); i += 2) {
    const int a = list[i], b = list[i + 1];
    if (a < 0 || b < 0 || a >= s.TileCount() || b >= s.TileCount() || a == b)
      return std::string(what) + " names tile numbers out of range";
    if (faceMatch && s.Face(a) != s.Face(b)) return std::string(what) + " pairs two different faces";
    if (taken) {
      if ((*taken)[static_cast<size_t>(a)] || (*taken)[static_cast<size_t>(b)])
        return std::string(what) + " takes a tile twice";
      (*taken)[static_cast<size_t>(a)] = (*taken)[static_cast<size_t>(b)] = true;
    }
  }
  return {};
}
}  // namespace

std::string BoardSave::Problem(const LevelRows& layout, int faceCount) const {
  if (tiles.empty() || tiles.size() % kTileFields != 0) return "the tile list is empty or cut short";
  const auto cells = Cells(layout);
  std::set<std::tuple<int, int, int>> seen;
  std::map<int, int> faces;
  for (int t = 0; t < TileCount(); ++t) {
    const std::tuple<int, int, int> place{Layer(t), Row(t), Column(t)};
    if (!cells.count(place)) return "tile " + std::to_string(t) + " lies off the level's layout";
    if (!seen.insert(place).second) return "two tiles share one place";
    if (Face(t) < 0 || Face(t) >= faceCount) return "tile " + std::to_string(t) + " has no such face";
    ++faces[Face(t)];
  }
  // The deal leaves out the odd tile of a layout with an odd count, nothing else.
  if (seen.size() + (cells.size() % 2) != cells.size()) return "tiles of the level's layout are missing";
  for (auto [face, count] : faces) {
    if (count % 2 != 0) return "face " + std::to_string(face) + " is not in pairs";
  }
  std::vector<bool> taken(static_cast<size_t>(TileCount()), false);
  if (std::string p = PairListProblem(*this, removed, "the taken pairs", true, &taken); !p.empty()) return p;
  if (std::string p = PairListProblem(*this, dealt, "the deal", false, nullptr); !p.empty()) return p;
  if (redealTimes < 0) return "the redeal budget is negative";
  return {};
}

}  // namespace game
