#include "game/board/ServicesBridge.h"

#include "engine/log/Log.h"

ServicesBridge ServicesBridge::Defaults() {
  ServicesBridge b;
  b.ShowBanner = [] {};
  b.ShowSwitchMenuVideo = [] {};
  b.canWatchVideo = [] { return false; };
  b.ShowRewardedVideo = [](std::function<void()>) {
    engine::Log::Info("ShowRewardedVideo: no video network, nothing shown");
  };
  b.IsForceRedirect = [] { return false; };
  b.GetRedirectUrl = [] { return std::string(); };
  b.ShowQuit = [] { engine::Log::Info("ShowQuit: no quit dialog, the app stays"); };
  b.WaitForInterstitial = [] {};
  b.IsShowRate = [] { return false; };
  b.Rate = [](int stars) { engine::Log::Info("RateController Rate star = " + std::to_string(stars)); };
  b.SetIsRated = [](bool) {};
  return b;
}

ServicesBridge& ServicesBridge::Get() {
  static ServicesBridge bridge = Defaults();
  return bridge;
}

void ServicesBridge::Reset() {
  Get() = Defaults();
}
