// Where the game's scenes meet the front-end: RegisterScenes adds every scene the program can load,
// StartSceneName names the first one, and DemoScript holds the steps of `mahjong --demo`. The game's
// real scenes replace the front-end's sample start screen here; the front-end itself stays unchanged.
#pragma once

#include <string>

namespace engine {
class SceneManager;
}

namespace mahjong {

void RegisterScenes(engine::SceneManager& scenes);
std::string StartSceneName();
std::string DemoScript();

}  // namespace mahjong
