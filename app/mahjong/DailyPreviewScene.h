// A developer scene for the daily calendar and the achievements screen with sample progress (won days,
// complete and claimed quests), reached from a script with `call load-scene DailyPreview`; `call
// show-achievements` then opens the achievements screen. Writes its sample progress into the data
// directory, so run it with a throw-away `--data-dir`.
#pragma once

#include "engine/scene/Scene.h"

namespace mahjong {

constexpr const char* kDailyPreviewScene = "DailyPreview";
void RegisterDailyPreviewScene(engine::SceneManager& scenes);

}  // namespace mahjong
