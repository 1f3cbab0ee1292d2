#include "game/screens/UITipVideoAddHints.h"

#include "engine/log/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"

void UITipVideoAddHints::WatchAds() {
  screens::PlayClick();
  Close(true);
  if (engine::PlatformInfo::Kind() != engine::PlatformKind::android) return;
  UIControl* control = UIControl::gUIControl;
  if (!control) return;
  ServicesPort& ads = ServicesPort::Get();
  if (ads.canWatchVideo()) {
    if (control->uiTipVideoOpen && control->uiTipVideoOpen->IsShow()) return;
    if (UIGame* game = control->uigame.get()) game->hitState = true;
    engine::Log::Info("AdSdk.Instance.canWatchVideo: True");
    // The video the player asked for pays one hint through the gift dialog, once it was watched through.
    ads.ShowRewardedVideo([] {
      if (UIControl* shown = UIControl::gUIControl) shown->ShowGetGiftAds();
    });
  } else if (!(control->uiTipVideoUnavailable && control->uiTipVideoUnavailable->IsShow())) {
    control->ShowTipVideoUnavailable();
    engine::Log::Info("AdSdk.Instance.canWatchVideo: False");
  }
}

bool UITipVideoAddHints::OnUIEvent(std::string_view name) {
  if (name == "WatchAds") {
    WatchAds();
    return true;
  }
  return UIMessageTip::OnUIEvent(name);
}
