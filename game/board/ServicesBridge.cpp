/*
 * Fills the hooks with answers that work without the services and keeps them in one shared static.
 * The video defaults look up GameAds at each call, so hooks installed there later take effect
 * without a change here.
 */
#include "game/board/ServicesBridge.h"

#include "engine/log/Log.h"
#include "game/board/GameAds.h"

ServicesBridge ServicesBridge::Defaults() {
  ServicesBridge b;
  // An empty lambda rather than an unset hook, so it can be called without a test.
  b.ShowBanner = [] {};
  // The videos go through the hooks the daily screens use too (GameAds), so one install serves both.
  b.ShowSwitchMenuVideo = [] { GameAds::ShowSwitchMenuVideo(); };
  b.canWatchVideo = [] { return GameAds::canWatchVideo(); };
  b.ShowRewardedVideo = [](std::function<void()> done) { GameAds::ShowRewardedVideo(std::move(done)); };
  b.IsForceRedirect = [] { return false; };
  b.GetRedirectUrl = [] { return std::string(); };
  b.ShowQuit = [] { engine::Log::Info("ShowQuit: no quit dialog, the app stays"); };
  b.CloseQuit = [] { return false; };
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
  // Assigns into the same object, so references obtained from Get stay valid and see the defaults.
  Get() = Defaults();
}
