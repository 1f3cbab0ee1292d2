#include "tools/services/AdsCommand.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/adnet/AdNetworkSettings.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "engine/scene/Runtime.h"
#include "services/ads/AdConfig.h"
#include "services/ads/NetworkAdapters.h"
#include "services/core/ServicesEndpoints.h"
#include "tools/ToolCommand.h"
#include "tools/services/ConfigReport.h"

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: mahjong-tool services ads [--services URL] [--ad-networks FILE] [--script STEPS] [--wait S]\n"
    "\n"
    "Reads the ad configuration (as `services config` does), makes the adapters of its providers over the\n"
    "simulated networks and prints every event as: time provider event number. STEPS are separated by\n"
    "';' and run in order (default \"wait 10\"):\n"
    "  wait S                       let S seconds of game time pass\n"
    "  show interstitial|video [P]  show a loaded full-screen ad (of provider P, else the first loaded);\n"
    "                               it closes itself, as in headless runs\n"
    "The run ends when the steps are done and a full-screen ad shown has closed; one that has not closed\n"
    "after 120 s of game time is reported (exit 1).\n"
    "  close                        close the full-screen ad on screen now\n"
    "  show banner [P] | hide banner [P]\n"
    "--ad-networks reads the networks' behaviour (default resources/AdNetworks/networks.json); --wait gives\n"
    "up on the configuration after S seconds (default 30).\n";

constexpr double kFrameSeconds = 1.0 / 60.0;
// How long the end of a script waits for a shown full-screen ad to close, in game time.
constexpr double kCloseWaitSeconds = 120;

// Whether an event ends a full-screen ad on screen.
bool EndsFullScreen(VantorSDK::AdBase::AdEvent event) {
  using E = VantorSDK::AdBase;
  return event == E::ad_closed || event == E::interstitial_closed || event == E::rewardvideo_closed;
}

// The names are indexed by the enum's numeric value, so their order and the bound of 16 must
// follow AdEvent. A value outside the table reads "unknown", and the printed line still carries
// its number.
const char* EventName(VantorSDK::AdBase::AdEvent event) {
  static const char* const kNames[] = {
      "banner_loaded",       "banner_failed",        "interstitial_loaded", "interstitial_failed",
      "interstitial_opened", "interstitial_closed",  "rewardvideo_loaded",  "rewardvideo_failed",
      "rewardvideo_opened",  "rewardvideo_finished", "rewardvideo_closed",  "interstitial_request",
      "rewardvideo_request", "banner_request",       "ad_will_open",        "ad_closed"};
  const int n = static_cast<int>(event);
  return n >= 0 && n < 16 ? kNames[n] : "unknown";
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "mahjong-tool services ads: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// One script step: the words drive its execution, and the text as written is kept for error
// messages.
struct Step {
  std::vector<std::string> words;
  std::string text;
};

// The steps of a script, each checked for its shape before anything runs.
bool ParseScript(const std::string& script, std::vector<Step>& steps, std::string& error) {
  std::stringstream all(script);
  std::string item;
  while (std::getline(all, item, ';')) {
    Step step;
    step.text = item;
    std::stringstream words(item);
    for (std::string w; words >> w;) step.words.push_back(w);
    // Blank steps are dropped, so "wait 1;;close;" holds two steps. An empty script is accepted
    // and runs none.
    if (step.words.empty()) continue;
    const auto& w = step.words;
    bool ok = false;
    if (w[0] == "wait" && w.size() == 2) {
      char* end = nullptr;
      const double seconds = std::strtod(w[1].c_str(), &end);
      // The word must be a number to its end. The range test also refuses "nan" and "inf", which
      // strtod would accept.
      ok = end && *end == '\0' && seconds >= 0 && seconds <= 3600;
    } else if ((w[0] == "show" || w[0] == "hide") && (w.size() == 2 || w.size() == 3)) {
      // A banner can be shown or hidden, the full-screen formats only shown. The provider name is
      // not checked here; a wrong one fails when the step looks for its adapter.
      ok = w[1] == "banner" || (w[0] == "show" && (w[1] == "interstitial" || w[1] == "video"));
    } else if (w[0] == "close" && w.size() == 1) {
      ok = true;
    }
    if (!ok) {
      error = "bad step '" + item + "'";
      return false;
    }
    steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace

int RunServicesAds(const std::vector<std::string>& args) {
  double waitSeconds = 30;
  std::string script = "wait 10";
  std::filesystem::path networksFile = engine::adnet::AdNetworkSettings::DefaultFile();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--services") {
      if (++i >= args.size()) return UsageError("--services needs an address");
      if (!VantorSDK::ServicesEndpoints::SetBase(args[i])) {
        return UsageError("--services takes an http or https address, not '" + args[i] + "'");
      }
    } else if (arg == "--ad-networks") {
      if (++i >= args.size()) return UsageError("--ad-networks needs a file");
      networksFile = args[i];
    } else if (arg == "--script") {
      if (++i >= args.size()) return UsageError("--script needs steps");
      script = args[i];
    } else if (arg == "--wait") {
      if (++i >= args.size()) return UsageError("--wait needs a number of seconds");
      auto seconds = ParseWhole(args[i]);
      if (!seconds || *seconds < 1 || *seconds > 3600) {
        return UsageError("--wait takes a whole number of seconds from 1 to 3600");
      }
      waitSeconds = static_cast<double>(*seconds);
    } else {
      return UsageError("unknown argument '" + arg + "'");
    }
  }
  std::vector<Step> steps;
  std::string error;
  if (!ParseScript(script, steps, error)) return UsageError(error);
  engine::adnet::AdNetworkSettings settings = VantorSDK::DefaultNetworkSettings();
  if (!engine::adnet::AdNetworkSettings::LoadFile(networksFile, settings, error)) {
    std::fprintf(stderr, "mahjong-tool services ads: %s\n", error.c_str());
    return 2;
  }

  engine::Runtime runtime;
  VantorSDK::AdConfig config;
  if (!ReadAdConfig(runtime, config, waitSeconds)) {
    std::fprintf(stderr, "mahjong-tool services ads: no ad configuration after %g s\n", waitSeconds);
    return 1;
  }
  engine::adnet::AdSimulator sim(runtime, engine::Random::Shared(), VantorSDK::SimulatedNetworks(), settings);
  sim.SetSelfClosing(true);
  const double startTime = runtime.clock().time();

  std::vector<std::shared_ptr<VantorSDK::AdBase>> adapters;
  const VantorSDK::NetworkSdks sdks = VantorSDK::NetworkSdks::Of(sim);
  // A full-screen show asked for and not closed yet (the step that asked, for the message).
  std::string openShow;
  auto print = [&runtime, startTime, &openShow](VantorSDK::AdBase* ad, VantorSDK::AdBase::AdEvent event) {
    if (EndsFullScreen(event)) openShow.clear();
    std::printf("%8.3f %s %s %d\n", runtime.clock().time() - startTime, ad->ToString().c_str(),
                EventName(event), static_cast<int>(event));
    std::fflush(stdout);
  };
  for (const auto& key : config.providers) {
    auto adapter = VantorSDK::MakeNetworkAdapter(key, sdks, false);
    if (!adapter) {
      std::fprintf(stderr, "mahjong-tool services ads: provider '%s' has no simulated network; skipped\n",
                   key.c_str());
      continue;
    }
    adapters.push_back(std::move(adapter));
    // Consent is given here; the request extras of a refusal are covered by the adapters' tests.
    adapters.back()->Init(nullptr, &config, true, print);
  }

  auto find = [&adapters](const std::string& format, const std::string& key) -> VantorSDK::AdBase* {
    for (auto& ad : adapters) {
      if (!key.empty() && ad->ToString() != key) continue;
      const bool loaded = format == "banner"         ? ad->IsBannerLoaded()
                          : format == "interstitial" ? ad->IsInterstitalLoaded()
                                                     : ad->IsVideoLoaded();
      if (loaded || (!key.empty() && format == "banner")) return ad.get();
    }
    return nullptr;
  };
  for (const auto& step : steps) {
    const auto& w = step.words;
    if (w[0] == "wait") {
      const double until = runtime.clock().time() + std::strtod(w[1].c_str(), nullptr);
      while (runtime.clock().time() < until) runtime.Frame(kFrameSeconds);
    } else if (w[0] == "close") {
      if (!sim.CloseFullScreen()) {
        std::fprintf(stderr, "mahjong-tool services ads: step '%s': no full-screen ad is shown\n",
                     step.text.c_str());
        return 1;
      }
    } else {
      VantorSDK::AdBase* ad = find(w[1], w.size() == 3 ? w[2] : "");
      if (!ad) {
        std::fprintf(stderr, "mahjong-tool services ads: step '%s': no adapter has it loaded\n",
                     step.text.c_str());
        return 1;
      }
      if (w[0] == "hide") {
        ad->HideBanner();
      } else if (w[1] == "banner") {
        ad->ShowBanner();
      } else if (w[1] == "interstitial") {
        openShow = step.text;
        ad->ShowInterstitial();
      } else {
        openShow = step.text;
        ad->ShowRewardedVideo();
      }
    }
    // Callbacks answer in the frame loop, never inside the call.
    runtime.Frame(kFrameSeconds);
  }
  // A shown ad plays out before the run ends, as the player would sit through it.
  const double until = runtime.clock().time() + kCloseWaitSeconds;
  while ((!openShow.empty() || sim.IsFullScreenShowing()) && runtime.clock().time() < until)
    runtime.Frame(kFrameSeconds);
  if (!openShow.empty() || sim.IsFullScreenShowing()) {
    std::fprintf(stderr, "mahjong-tool services ads: the ad of step '%s' did not close within %g s\n",
                 openShow.empty() ? "show" : openShow.c_str(), kCloseWaitSeconds);
    return 1;
  }
  return 0;
}

}  // namespace tools
