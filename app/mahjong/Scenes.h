// Where the game's scenes meet the front-end: RegisterScenes adds the loading scene (the first one) and
// the main scene, and DemoScript holds the steps of `mahjong --demo`. Main thread, at start.
#pragma once

#include <string>

namespace engine {
class SceneManager;
}

namespace mahjong {

// With `developer` (mahjong --developer) the main scene also opens the developer panel over the home
// screen; without it nothing can make the panel.
void RegisterScenes(engine::SceneManager& scenes, bool developer = false);
std::string StartSceneName();
std::string DemoScript();
// Turns the demo's autoplay on in the main scene (for --demo).
void SetDemo(bool on);

// True once the home screen is shown and not closing: the player can tap.
bool FirstScreenInteractive();

}  // namespace mahjong
