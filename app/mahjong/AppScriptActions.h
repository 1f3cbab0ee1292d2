// Script actions of the program around the game: the test ads (`close-ad`, `call expect-ad-shown`, `call
// ads-self-closing on|off`, `call ads-steady`, `call interstitial-fill-after SECONDS`) and the app's life as
// a phone sees it
// (`call pause`, `call resume`, `call advance-clock SECONDS` for the local clock). Registered once by main();
// the simulated networks are made later, with the first scene.
#pragma once

#include <memory>

namespace engine::adnet {
class AdSimulator;
}

namespace mahjong {

void RegisterAppScriptActions(const std::unique_ptr<engine::adnet::AdSimulator>& adNetworks);

}  // namespace mahjong
