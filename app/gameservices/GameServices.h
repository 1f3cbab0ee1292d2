// Joins the game to the services package: installs the game's ServicesPort (GameServicesPort) so
// banners, videos, the ads' mute, the interstitial moment after a win, the rate prompt and the quit
// window reach AdSdk, InterstitalController and RateController. Neither side includes the other; only the
// programs that run both (`mahjong`, `mahjong-tool autoplay`) and their tests call this, once the main
// scene's canvas exists. While the server gate has not cleared the device every call refuses as the
// package specifies (ads off). Main thread.
#pragma once

namespace engine {
class Node;
}

namespace app {

// `canvas` is the main scene's canvas, owned by the scene; the port outlives it and looks the services
// up on each call.
void ConnectGameServices(engine::Node* canvas);
// Makes the consent dialog wait for the game's start-up dialogs (the day's login gift), so one dialog
// shows at a time. The ads' bootstrap installs it at its start; ConnectGameServices again.
void InstallConsentOrder();

}  // namespace app
