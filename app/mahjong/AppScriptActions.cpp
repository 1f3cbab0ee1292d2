#include "app/mahjong/AppScriptActions.h"

#include <cstdlib>
#include <string>

#include "app/core/ScriptActions.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Runtime.h"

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
  // How often every network fills an interstitial from now on: 0 leaves the draw to our own promotion.
  app::ScriptActions::Register(
      "interstitial-fill", [networks](const std::string& argument, std::string& error) {
        char* end = nullptr;
        const double rate = std::strtod(argument.c_str(), &end);
        if (argument.empty() || *end != '\0' || !(rate >= 0 && rate <= 1)) {
          error = "interstitial-fill takes a rate from 0 to 1, not '" + argument + "'";
          return false;
        }
        if (!*networks) {
          error = "no simulated ad networks in this run";
          return false;
        }
        engine::adnet::AdNetworkSettings settings = (*networks)->settings();
        for (auto* network : {&settings.admob, &settings.facebook, &settings.orvex})
          network->interstitial.fillRate = rate;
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
