#include "app/gameservices/GameServicesPort.h"

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "services/ads/AdSdk.h"
#include "services/ads/InterstitalController.h"
#include "services/ads/RateController.h"
#include "services/ads/UIQuitWindow.h"

namespace app {

using VantorSDK::AdSdk;
using VantorSDK::InterstitalController;
using VantorSDK::RateController;
using VantorSDK::UIQuitWindow;

GameServicesPort& GameServicesPort::Shared() {
  static GameServicesPort port;
  return port;
}

void GameServicesPort::ShowBanner() {
  if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowBanner();
}

void GameServicesPort::ShowSwitchMenuVideo() {
  if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowSwitchMenuVideo();
}

bool GameServicesPort::canWatchVideo() {
  AdSdk* sdk = AdSdk::Instance();
  return sdk && sdk->canWatchVideo();
}

void GameServicesPort::ShowRewardedVideo(std::function<void()> watched) {
  if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowRewardedVideo(std::move(watched));
}

bool GameServicesPort::IsForceRedirect() {
  AdSdk* sdk = AdSdk::Instance();
  return sdk && sdk->IsForceRedirect();
}

std::string GameServicesPort::GetRedirectUrl() {
  AdSdk* sdk = AdSdk::Instance();
  return sdk ? sdk->GetRedirectUrl() : std::string();
}

void GameServicesPort::SetMute() {
  if (AdSdk* sdk = AdSdk::Instance()) sdk->SetMute();
}

void GameServicesPort::ShowQuit() {
  if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowQuit();
}

bool GameServicesPort::CloseQuit() {
  AdSdk* sdk = AdSdk::Instance();
  engine::Node* canvas = sdk ? sdk->canvasGo.get() : nullptr;
  if (!canvas) return false;
  std::vector<UIQuitWindow*> shown;
  canvas->GetComponentsInChildren<UIQuitWindow>(shown);
  for (UIQuitWindow* window : shown) window->Cancel();
  return !shown.empty();
}

void GameServicesPort::WaitForInterstitial() {
  if (InterstitalController* flow = InterstitalController::Instance())
    engine::Runtime::Current().scheduler().Run(flow->WaitForInterstitial(nullptr));
}

bool GameServicesPort::IsShowRate() {
  RateController* rate = RateController::Instance();
  return rate && rate->IsShowRate();
}

void GameServicesPort::Rate(int stars) {
  if (RateController* rate = RateController::Instance()) rate->Rate(stars);
}

void GameServicesPort::SetIsRated(bool rated) {
  if (RateController* rate = RateController::Instance()) rate->SetIsRated(rated);
}

}  // namespace app
