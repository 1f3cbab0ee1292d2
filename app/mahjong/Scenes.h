// Where the game's scenes meet the front-end: RegisterScenes adds the loading scene (the first one) and
// the main scene, and DemoScript holds the steps of `mahjong --demo`. Main thread, at start.
#pragma once

#include <string>

namespace engine {
class SceneManager;
}
namespace engine::adnet {
class AdSimulator;
}

namespace mahjong {

// With `adNetworks` and a services server (--services or $MAHJONG_SERVICES) the loading scene also starts
// the ads' bootstrap over those networks; without either the ads stay off (the gate is never asked).
// With `developer` (mahjong --developer) the main scene also opens the developer panel over the home
// screen; without it nothing can make the panel.
void RegisterScenes(engine::SceneManager& scenes, engine::adnet::AdSimulator* adNetworks = nullptr,
                    bool developer = false);
std::string StartSceneName();
std::string DemoScript();
// The demo with a services server: every ad flow a player meets, against the simulated networks. It
// needs the simulated local clock (for the long pause) and plays without the demo's autoplay.
std::string ServicesDemoScript();
// Turns the demo's autoplay on in the main scene (for --demo).
void SetDemo(bool on);

// True once the home screen is shown and not closing: the player can tap.
bool FirstScreenInteractive();
// Makes the main scene's dialogs still waiting for its idle frames (before input or a script step).
void FinishLoading();

}  // namespace mahjong
