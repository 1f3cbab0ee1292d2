// The game's ServicesPort over the services package: banners, videos and the mute reach AdSdk, the
// interstitial moment InterstitalController, the rate prompt RateController, the quit AdSdk's quit
// window. It keeps nothing: each call looks the services up, and while the server gate has not cleared
// the device they refuse, as the package does for every caller (ads off). Main thread.
#pragma once

#include "game/port/ServicesPort.h"

namespace app {

class GameServicesPort : public ServicesPort {
 public:
  void ShowBanner() override;
  void ShowSwitchMenuVideo() override;
  bool canWatchVideo() override;
  void ShowRewardedVideo(std::function<void()> watched) override;
  bool IsForceRedirect() override;
  std::string GetRedirectUrl() override;
  void SetMute() override;
  void ShowQuit() override;
  bool CloseQuit() override;
  void WaitForInterstitial() override;
  bool IsShowRate() override;
  void Rate(int stars) override;
  void SetIsRated(bool rated) override;

  // The one instance ConnectGameServices installs.
  static GameServicesPort& Shared();
};

}  // namespace app
