// The game screen's developer aid: the thumbnail run, which plays every level of the modes from index
// `mode` on and writes each board as a PNG into the streaming assets. Off unless developerThumbnails is
// set; not part of a player's flow.
#include "engine/log/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "game/audio/EffectPlayback.h"
#include "game/board/UIGame.h"
#include "game/progress/DataGameProgress.h"
#include "game/shell/GameShell.h"

bool UIGame::developerThumbnails = false;

void UIGame::Thumb() {
  if (!developerThumbnails) return;
  StartRoutine(ThumbRoutine());
}

engine::Routine UIGame::ThumbRoutine() {
  DataGameProgress* progress = DataGameProgress::Instance();
  while (GameShell::Current() && progress) {
    const auto modes = progress->GetAllDataGameModeList();
    if (mode < 0 || mode >= static_cast<int>(modes.size())) co_return;
    session_.mode = modes[mode];
    co_await engine::Seconds(2.5);
    cap(session_.level);
    co_await engine::Seconds(0.5);
    ReStartGame();
    co_await engine::Seconds(1.5);
  }
}

void UIGame::cap(int id) {
  StartRoutine(CapRoutine(id));
}

engine::Routine UIGame::CapRoutine(int id) {
  co_await engine::EndOfFrame();
  const auto file = EffectPlayback::StreamingAsset("") /
                    (std::to_string(id + DataGameProgress::kLevelsPerMode * mode) + ".png");
  std::string error;
  if (!engine::ScreenCapture::CapturePng(0, 200, 720, 1025, file, error))
    engine::Log::Error("cap: " + file.string() + ": " + error);
  if (!GameShell::Current()) co_return;
  // The next level, or the first of the next mode after a mode's last one.
  if (std::optional<PlaySession> next = session_.NextLevel()) {
    session_ = *next;
  } else {
    if (mode <= 20) mode += 1;
    session_.level = 1;
  }
}
