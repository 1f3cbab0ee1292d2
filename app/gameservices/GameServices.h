// Connects the game to the services package: the game's hooks for banners, videos, the interstitial
// moment after a win, the rate prompt, the quit window and the music's ad mute now reach AdSdk,
// InterstitalController and RateController. Called once the main scene's canvas exists. While the server
// gate has not cleared the device every one of them refuses as the package specifies (ads off).
// Main thread.
#pragma once

namespace engine {
class Node;
}

namespace VantorSDK {

void ConnectGameServices(engine::Node* canvas);

}  // namespace VantorSDK
