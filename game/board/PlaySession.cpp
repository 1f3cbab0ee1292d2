#include "game/board/PlaySession.h"

#include "game/progress/DataGameProgress.h"

std::optional<PlaySession> PlaySession::NextLevel() const {
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!mode || !progress || !progress->GetGameLevelData(mode->gameModeName, level + 1)) return std::nullopt;
  return PlaySession{kind, mode, level + 1, std::nullopt};
}

int PlaySession::OverallLevelNumber() const {
  const int modeId = mode ? mode->id : 1;
  return level + DataGameProgress::kLevelsPerMode * (modeId - 1);
}
