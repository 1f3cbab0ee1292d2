// The developer shortcut `mahjong --play MODE:LEVEL`: the main scene with the game screen on that level
// as its first screen, so a board can be seen and played without going through the menus, and its win
// ends as it does through them.
#pragma once

#include "app/core/CommandLine.h"
#include "engine/scene/Scene.h"

namespace mahjong {

constexpr const char* kPlayScene = "PlayScene";
void RegisterPlayScene(engine::SceneManager& scenes, const app::AppOptions::PlayTarget& target);

}  // namespace mahjong
