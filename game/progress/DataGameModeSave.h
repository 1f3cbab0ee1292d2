// One game mode as saved: number (also its chapter in the level data), name (the key every look-up uses),
// the star count that opens it, its lock, and its levels in order. Owned by DataGameProgress; screens
// hold pointers to these records and read them. Plain data.
#pragma once

#include <string>
#include <vector>

#include "engine/store/JsonRecord.h"
#include "game/progress/DataGameLevelSave.h"

struct DataGameModeSave {
  int id = 0;
  std::string gameModeName;
  int gameToUnLock = 0;
  bool isLock = false;
  std::vector<DataGameLevelSave> levels;
  int levelNum = 0;

  DataGameModeSave() = default;
  // levelnum levels with ids 1..levelnum, all locked except the first.
  DataGameModeSave(int id, std::string modename, int tounlock, bool islock, int levelnum);

  JSON_RECORD(DataGameModeSave, id, gameModeName, gameToUnLock, isLock, levels, levelNum)
};
