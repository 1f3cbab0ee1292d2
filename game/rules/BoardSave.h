// The board of a game in progress as it is saved after every move ("DataGameBoardSave"): which game it
// is, every tile with its place and face, the pairs taken in order (for undo), the deal's pairs (a way
// to clear it), the shuffle and the redeal budget. Written and read by the game screen (UIGameSave.cpp);
// checked against the level's layout before a board is rebuilt from it. Plain data; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/store/JsonRecord.h"
#include "game/rules/LevelLine.h"

namespace game {

struct BoardSave {
  static constexpr const char* kSaveKey = "DataGameBoardSave";
  static constexpr int kTileFields = 4;  // layer, row, column, face

  int kind = 0;  // Define::GameMode: normal or daily
  std::string mode;
  int level = 0;
  std::vector<int> tiles;    // kTileFields numbers per tile, in the order the board made them
  std::vector<int> removed;  // tile numbers of the pairs taken, two by two, oldest first
  std::vector<int> dealt;    // tile numbers of the deal's pairs, two by two, in deal order
  bool shuffled = false;
  int redealTimes = 0;
  JSON_RECORD(BoardSave, kind, mode, level, tiles, removed, dealt, shuffled, redealTimes)

  int TileCount() const { return static_cast<int>(tiles.size()) / kTileFields; }
  int Layer(int tile) const { return tiles[static_cast<size_t>(tile * kTileFields)]; }
  int Row(int tile) const { return tiles[static_cast<size_t>(tile * kTileFields + 1)]; }
  int Column(int tile) const { return tiles[static_cast<size_t>(tile * kTileFields + 2)]; }
  int Face(int tile) const { return tiles[static_cast<size_t>(tile * kTileFields + 3)]; }

  bool IsGame(int kindNow, const std::string& modeNow, int levelNow) const {
    return kind == kindNow && mode == modeNow && level == levelNow;
  }

  // Why this record cannot be the board of `layout` with `faceCount` faces: tiles off the layout's cells
  // or doubled, a layout cell missing (an odd layout may leave one out), faces out of range or not in
  // pairs, a taken pair of two faces, a tile taken twice, numbers out of range, a negative budget. Empty
  // when it can (a board with every pair taken is one whose win was not booked yet).
  std::string Problem(const LevelRows& layout, int faceCount) const;
};

}  // namespace game
