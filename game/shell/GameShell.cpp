#include "game/shell/GameShell.h"

#include "game/progress/DataGameProgress.h"

int GameShell::GetPresentStar() {
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!progress) return 0;
  int stars = 0;
  for (DataGameModeSave* mode : progress->GetAllDataGameModeList()) {
    for (const DataGameLevelSave& level : mode->levels)
      stars += level.levelState == Define::LevelState::isFinish;
  }
  return stars;
}
