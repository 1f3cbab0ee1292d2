#include "app/mahjong/AppScriptActions.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/ScriptActions.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "services/ads/AdSdk.h"
#include "services/ads/DataGDPRConfirm.h"
#include "services/ads/RateController.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/WatchDog.h"

namespace mahjong {

void RegisterAppScriptActions(const std::unique_ptr<engine::adnet::AdSimulator>& adNetworks) {
  const auto* networks = &adNetworks;
  app::ScriptActions::Register(app::kCloseAdAction, [networks](const std::string&, std::string& error) {
    if (*networks && (*networks)->CloseFullScreen()) return true;
    error = "no full-screen ad is shown";
    return false;
  });
  // Wherever its network put it, the full-screen test ad is on screen.
  app::ScriptActions::Register("expect-ad-shown", [networks](const std::string&, std::string& error) {
    if (*networks && (*networks)->IsFullScreenShowing()) return true;
    error = "no full-screen ad is shown";
    return false;
  });
  // Headless runs let test ads close themselves; a script that wants to look at one turns that off.
  app::ScriptActions::Register("ads-self-closing",
                               [networks](const std::string& argument, std::string& error) {
                                 if (argument != "on" && argument != "off") {
                                   error = "ads-self-closing takes on or off, not '" + argument + "'";
                                   return false;
                                 }
                                 if (!*networks) {
                                   error = "no simulated ad networks in this run";
                                   return false;
                                 }
                                 (*networks)->SetSelfClosing(argument == "on");
                                 return true;
                               });
  // From now on every network fills every format, shows what it loaded and pays every video watched to
  // its end: a demo's ads then come each time, whatever the draws.
  app::ScriptActions::Register("ads-steady", [networks](const std::string& argument, std::string& error) {
    if (!argument.empty()) {
      error = "ads-steady takes no argument";
      return false;
    }
    if (!*networks) {
      error = "no simulated ad networks in this run";
      return false;
    }
    engine::adnet::AdNetworkSettings settings = (*networks)->settings();
    for (auto& [name, network] : settings.networks) {
      for (auto* format : {&network.banner, &network.interstitial, &network.rewarded}) {
        format->fillRate = 1;
        format->showFailureRate = 0;
        format->rewardFirstWeight = 1;
        format->closeFirstWeight = format->noRewardWeight = 0;
        format->completedWeight = 1;
        format->skippedWeight = format->unknownWeight = 0;
      }
    }
    (*networks)->SetSettings(std::move(settings));
    return true;
  });
  // Every network fills the interstitials asked for from now on, each answering after SECONDS: a long
  // answer leaves an interstitial moment to our own promotion.
  app::ScriptActions::Register(
      "interstitial-fill-after", [networks](const std::string& argument, std::string& error) {
        char* end = nullptr;
        const double seconds = std::strtod(argument.c_str(), &end);
        if (argument.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 3600)) {
          error = "interstitial-fill-after takes seconds from 0 to 3600, not '" + argument + "'";
          return false;
        }
        if (!*networks) {
          error = "no simulated ad networks in this run";
          return false;
        }
        engine::adnet::AdNetworkSettings settings = (*networks)->settings();
        for (auto& [name, network] : settings.networks) {
          network.interstitial.fillRate = 1;
          network.interstitial.latencyMin = network.interstitial.latencyMax = seconds;
        }
        (*networks)->SetSettings(std::move(settings));
        return true;
      });
  auto setPaused = [](bool paused) {
    return [paused](const std::string&, std::string& error) {
      engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
      if (!runtime) {
        error = "no running game";
        return false;
      }
      runtime->SetPaused(paused);
      return true;
    };
  };
  app::ScriptActions::Register("pause", setPaused(true));
  app::ScriptActions::Register("resume", setPaused(false));
  // The services demo's start: the server's answers must let its ads come, or one line says what the
  // demo needs (a gate that has answered and lets the ads run; interstitials before the player has
  // rated). The consent steps apply only when the gate asks for consent: when it asks none, the next N
  // steps (the consent's picture and tap) are passed over, and the run says so.
  app::ScriptActions::Register(
      "services-demo-start", [](const std::string& argument, std::string& error, int& skipSteps) {
        char* end = nullptr;
        const long steps = std::strtol(argument.c_str(), &end, 10);
        if (argument.empty() || *end != '\0' || steps < 0 || steps > 100) {
          error = "services-demo-start takes a number of steps from 0 to 100, not '" + argument + "'";
          return false;
        }
        const VantorSDK::WatchDog* dog = VantorSDK::WatchDog::Instance();
        if (!dog || !dog->isInit()) {
          error =
              "the services demo needs the server's gate to answer (start mahjong-services and give "
              "its address to --services)";
          return false;
        }
        if (dog->isDog()) {
          error =
              "the services demo needs a gate that lets the ads run (\"is_hit\": 0, as mahjong-services "
              "--gate miss or teu answers); this server's gate keeps them off";
          return false;
        }
        const VantorSDK::AdSdk* sdk = VantorSDK::AdSdk::Instance();
        const VantorSDK::RateController* rate = VantorSDK::RateController::Instance();
        // Known only once the configuration is in; until then nothing is refused on a guess.
        if (sdk && sdk->IsAdConfInited() && sdk->GetAdAfterRated() && !(rate && rate->rated())) {
          error =
              "the services demo needs interstitials before the player has rated (\"ad_after_rate=0\" "
              "in the server's app_opts, as scripts/run --services sets); this server holds them back";
          return false;
        }
        // Asked: the dialog is up, or the gate wants it and it has not been shown yet (it marks itself
        // shown when it opens).
        const VantorSDK::DataGDPRConfirm* consent = VantorSDK::DataGDPRConfirm::Instance();
        const bool up = sdk && sdk->consentDialog && sdk->consentDialog->GetDialogActiveSelf();
        if (dog->isTeu() && (up || (consent && consent->GetGDPRFirstShow()))) return true;
        std::printf("demo: the server's gate asks no consent (\"is_teu\": 0): no consent picture\n");
        std::fflush(stdout);
        skipSteps = static_cast<int>(steps);
        return true;
      });
  app::ScriptActions::Register("advance-clock", [](const std::string& argument, std::string& error) {
    char* end = nullptr;
    const double seconds = std::strtod(argument.c_str(), &end);
    if (argument.empty() || *end != '\0' || seconds < 0 || seconds > 7 * 24 * 3600) {
      error = "advance-clock takes seconds from 0 to a week, not '" + argument + "'";
      return false;
    }
    engine::LocalClock& clock = engine::LocalClock::Shared();
    if (clock.CurrentMode() != engine::LocalClock::Mode::Simulated) {
      error = "advance-clock needs the simulated clock (--headless with --now)";
      return false;
    }
    clock.Advance(seconds);
    return true;
  });
}

}  // namespace mahjong
