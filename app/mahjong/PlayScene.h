// The developer shortcut `mahjong --play MODE:LEVEL`: a scene with just the game screen on that level,
// so a board can be seen and played without going through the menus.
#pragma once

#include "app/core/CommandLine.h"
#include "engine/scene/Scene.h"

namespace mahjong {

constexpr const char* kPlayScene = "PlayScene";
void RegisterPlayScene(engine::SceneManager& scenes, const app::AppOptions::PlayTarget& target);

}  // namespace mahjong
