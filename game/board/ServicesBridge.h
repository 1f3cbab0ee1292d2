// The calls the game makes into the services package (mediation core, interstitial flow, rate prompt),
// gathered in one place so the game runs without it: each hook defaults to the "ads off" answer (no
// interstitial, no video, no rate prompt, no redirect); the three video calls default to GameAds' hooks.
// app::ConnectGameServices (app/gameservices) replaces them when the main scene is built. Main thread only.
#pragma once

#include <functional>
#include <string>

struct ServicesBridge {
  // AdSdk.
  std::function<void()> ShowBanner;
  std::function<void()> ShowSwitchMenuVideo;
  std::function<bool()> canWatchVideo;
  std::function<void(std::function<void()>)> ShowRewardedVideo;
  std::function<bool()> IsForceRedirect;
  std::function<std::string()> GetRedirectUrl;
  // The home screen's back action; without the services the app is sent to the background (nothing
  // to do on the desktop but a log line).
  std::function<void()> ShowQuit;
  // Closes the quit window (or promotion quit dialog) that is showing; false when none is, so the home
  // screen's back press closes one instead of piling up another.
  std::function<bool()> CloseQuit;
  // InterstitalController.WaitForInterstitial without a callable, started on the routine scheduler.
  std::function<void()> WaitForInterstitial;
  // RateController.
  std::function<bool()> IsShowRate;
  std::function<void(int)> Rate;
  std::function<void(bool)> SetIsRated;

  // The hooks in use; Reset() puts the defaults back (tests).
  static ServicesBridge& Get();
  static void Reset();
  static ServicesBridge Defaults();
};
