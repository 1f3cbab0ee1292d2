/*
 * Builds a mode record with its levels; a levelnum of zero or less leaves none, hence the check
 * before front().
 */
#include "game/progress/DataGameModeSave.h"

DataGameModeSave::DataGameModeSave(int id, std::string modename, int tounlock, bool islock, int levelnum)
    : id(id), gameModeName(std::move(modename)), gameToUnLock(tounlock), isLock(islock), levelNum(levelnum) {
  for (int i = 1; i <= levelnum; ++i) levels.emplace_back(i, Define::LevelState::isLock);
  if (!levels.empty()) levels.front().levelState = Define::LevelState::unLock;
}
