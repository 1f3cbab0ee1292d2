// The one port from the game to the services package (ad mediation, interstitial flow, rate prompt, quit
// window): every call the game makes into it, so the game runs without it. The base class is the "ads
// off" answer (no banner, no video, no interstitial, no rate prompt, no redirect; the quit only logs).
// app/gameservices implements it over AdSdk, InterstitalController and RateController and installs it
// when the main scene is built. Main thread only.
#pragma once

#include <functional>
#include <string>

class ServicesPort {
 public:
  virtual ~ServicesPort() = default;

  // AdSdk: the banner, the screen-change video and the rewarded video. ShowRewardedVideo runs `watched`
  // once, after a video watched to its end; never when it is skipped, fails or none can be shown.
  virtual void ShowBanner() {}
  virtual void ShowSwitchMenuVideo() {}
  virtual bool canWatchVideo() { return false; }
  virtual void ShowRewardedVideo(std::function<void()> watched);
  virtual bool IsForceRedirect() { return false; }
  virtual std::string GetRedirectUrl() { return {}; }
  // Music switched off: the ads play silent too.
  virtual void SetMute() {}
  // The home screen's back action; without the services the app is sent to the background (nothing
  // to do on the desktop but a log line).
  virtual void ShowQuit();
  // Closes the quit window (or promotion quit dialog) that is showing; false when none is, so the home
  // screen's back press closes one instead of piling up another.
  virtual bool CloseQuit() { return false; }
  // InterstitalController.WaitForInterstitial without a callable, started on the routine scheduler.
  virtual void WaitForInterstitial() {}
  // RateController.
  virtual bool IsShowRate() { return false; }
  virtual void Rate(int stars);
  virtual void SetIsRated(bool) {}

  // The installed port, or the "ads off" one when none is.
  static ServicesPort& Get();
  // Installs `port` (not owned; it must outlive its install); null puts the "ads off" port back.
  static void Install(ServicesPort* port);
};
