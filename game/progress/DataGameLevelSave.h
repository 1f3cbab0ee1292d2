// One level of a game mode as saved: its number within the mode and its state. Owned by its mode record
// (DataGameModeSave) or, for the daily tasks, by the user profile. Plain data.
#pragma once

#include "engine/store/JsonRecord.h"
#include "game/progress/Define.h"

struct DataGameLevelSave {
  int id = 0;
  Define::LevelState levelState = Define::LevelState::isLock;

  DataGameLevelSave() = default;
  DataGameLevelSave(int id, Define::LevelState levelstate) : id(id), levelState(levelstate) {}

  JSON_RECORD(DataGameLevelSave, id, levelState)
};
