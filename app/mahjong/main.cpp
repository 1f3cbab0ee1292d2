// Entry point of `mahjong`: reads the command line, applies the run-wide settings and hands over to the
// front-end with the game's scenes.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CommandLine.h"
#include "app/frontend/App.h"
#include "app/mahjong/AppScriptActions.h"
#include "app/mahjong/GameScriptActions.h"
#include "app/mahjong/PlayScene.h"
#include "app/mahjong/Scenes.h"
#include "app/mahjong/ThemeChoice.h"
#include "engine/adnet/AdNetworkSettings.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/log/Log.h"
#include "engine/notify/LocalNotifications.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/Random.h"
#include "engine/remote/RemoteSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/store/PlayerPrefs.h"
#include "game/board/UIMahjong.h"
#include "game/ui/RegisterUIComponents.h"
#include "game/ui/gallery/GalleryScene.h"
#include "services/ads/NetworkAdapters.h"
#include "services/core/ServicesEndpoints.h"

#ifndef MAHJONG_VERSION
#define MAHJONG_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  frontend::ProgramStart();
  std::vector<std::string> args(argv + 1, argv + argc);
  app::CommandLineResult parsed = app::ParseCommandLine(args);
  if (!parsed.ok()) {
    for (auto& e : parsed.errors) std::fprintf(stderr, "mahjong: %s\n", e.c_str());
    std::fprintf(stderr, "mahjong: try --help\n");
    return 2;
  }
  const app::AppOptions& o = parsed.options;
  if (o.help) {
    std::fputs(app::CommandLineHelp().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("mahjong %s\n", MAHJONG_VERSION);
    return 0;
  }
  if (o.logTime) {
    // The game's own clock: frames' time when headless, the wall clock's in a window.
    engine::Log::SetOutputSink([](const engine::LogLine& line) {
      const engine::Runtime* rt = engine::Runtime::CurrentOrNull();
      const double t = rt ? const_cast<engine::Runtime*>(rt)->clock().realtimeSinceStartup() : 0.0;
      std::fprintf(stderr, "%.3f [%s] %s\n", t, engine::LogLevelName(line.level), line.text.c_str());
    });
  }
  engine::LogLevel level = engine::LogLevel::Info;
  engine::ParseLogLevel(o.logLevel, level);
  engine::Log::SetFilter(level);
  // Asked for by name, the level outlasts the loading scene's errors-only filter.
  if (o.logLevelGiven) engine::Log::HoldFilter(level);
  if (!o.dataDir.empty()) {
    engine::Paths::SetDataDirOverride(o.dataDir);
  } else if (o.demo) {
    // The demo is a first run: a fresh data folder of its own, so the day's login gift shows.
    std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-demo-data-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) engine::Paths::SetDataDirOverride(made);
  }
  // The saved progress must have a place before the first screen: played on in memory, it would be
  // lost at exit without a word.
  if (const std::string& error = engine::PlayerPrefs::Get().OpenError(); !error.empty()) {
    std::fprintf(stderr, "mahjong: cannot start: %s\n", error.c_str());
    engine::PlayerPrefs::Close();
    return 1;
  }
  if (!o.services.empty() && !VantorSDK::ServicesEndpoints::SetBase(o.services)) {
    std::fprintf(stderr, "mahjong: --services: not a usable address: %s\n", o.services.c_str());
    return 2;
  }
  // With a services server the remote settings come from it: one fetch at start, its answer arriving in
  // the frame loop. Without one the service has no address and the ads fall back to the CDN file.
  if (const std::string address = VantorSDK::ServicesEndpoints::RemoteSettings(); !address.empty()) {
    engine::RemoteSettings::Shared().SetAddress(address);
    engine::RemoteSettings::Shared().Fetch();
  }
  // With a services server the demo shows the ads; it taps its own pairs, so the autoplay stays off.
  const bool servicesDemo = o.demo && !VantorSDK::ServicesEndpoints::Base().empty();
  mahjong::SetDemo(o.demo && !servicesDemo);
  engine::PlatformKind kind = engine::PlatformKind::android;
  engine::ParsePlatformKind(o.platform, kind);  // the command line accepted only the three names
  engine::PlatformInfo::SetKind(kind);
  if (o.seed) engine::Random::Shared().Seed(*o.seed);
  if (o.now) {
    // The local clock starts at the given moment and then runs: with the frames when headless (as fast
    // as they go), with the wall clock in a window.
    auto& clock = engine::LocalClock::Shared();
    if (!clock.SetFixed(o.now->year, o.now->month, o.now->day, o.now->hour, o.now->minute, 0)) {
      std::fprintf(stderr, "mahjong: --now is out of range\n");
      return 2;
    }
    clock.SetStart(clock.Now(), o.headless ? engine::LocalClock::Mode::Simulated
                                           : engine::LocalClock::Mode::RealFromStart);
  }
  if (servicesDemo && engine::LocalClock::Shared().CurrentMode() != engine::LocalClock::Mode::Simulated) {
    // Its long pause moves the local clock on: the clock runs with the frames, from today's noon, so the
    // eleven minutes away never cross midnight into a new day's login gift whenever the demo is run.
    auto& clock = engine::LocalClock::Shared();
    const int64_t offset = clock.UtcOffsetSeconds();
    engine::LocalDateTime start = clock.Now();
    start.hour = 12;
    start.minute = 0;
    start.second = 0;
    clock.SetStart(start, engine::LocalClock::Mode::Simulated);
    clock.SetUtcOffsetSeconds(offset);
  }
  if (o.theme) {
    std::string why;
    if (!mahjong::StoreThemeChoice(*o.theme, why))
      std::fprintf(stderr, "mahjong: --theme: %s\n", why.c_str());
  }
  engine::Log::Debug(std::string("platform ") + engine::PlatformKindName(kind) + ", seed " +
                     std::to_string(engine::Random::Shared().CurrentSeed()));

  // The simulated ad networks stand in for the phone's ad SDKs. They are made with the first scene (they
  // run in its frame loop) and outlive the game's objects, which hold their views.
  engine::adnet::AdNetworkSettings adSettings = VantorSDK::DefaultNetworkSettings();
  {
    std::string why;
    const bool given = !o.adNetworks.empty();
    const auto file =
        given ? std::filesystem::path(o.adNetworks) : engine::adnet::AdNetworkSettings::DefaultFile();
    if (!engine::adnet::AdNetworkSettings::LoadFile(file, adSettings, why)) {
      if (given) {
        std::fprintf(stderr, "mahjong: --ad-networks: %s\n", why.c_str());
        return 2;
      }
      engine::Log::Warning("ad networks: " + why + "; using the built-in behaviour");
      adSettings = VantorSDK::DefaultNetworkSettings();
    }
  }
  std::unique_ptr<engine::adnet::AdSimulator> adNetworks;
  const bool headless = o.headless;
  auto makeAdNetworks = [&adNetworks, &adSettings, headless]() {
    if (adNetworks) return adNetworks.get();
    adNetworks = std::make_unique<engine::adnet::AdSimulator>(
        engine::Runtime::Current(), engine::Random::Shared(), VantorSDK::SimulatedNetworks(), adSettings);
    // Nobody is there to close a test ad in a headless run: it closes itself soon after its button.
    adNetworks->SetSelfClosing(headless);
    return adNetworks.get();
  };

  mahjong::RegisterGameScriptActions();
  mahjong::RegisterAppScriptActions(adNetworks);
  frontend::AppHooks hooks;
  hooks.registerScenes = [makeAdNetworks, developer = o.developer](engine::SceneManager& scenes) {
    // Notifications that fall due while the game runs in the background are shown by the desktop.
    engine::Runtime::Current().AddPoller(
        [] { engine::LocalNotifications::Shared().Update(); },
        [] { return engine::LocalNotifications::Shared().SecondsUntilDue(); });
    mahjong::RegisterScenes(scenes, makeAdNetworks(), developer);
  };
  hooks.startScene = mahjong::StartSceneName();
  if (o.gallery) {
    hooks.registerScenes = [](engine::SceneManager& scenes) {
      mahjong::RegisterScenes(scenes);
      RegisterUIComponents();
      scenes.Register("Gallery", [](engine::Scene& scene) { BuildGalleryScene(scene); });
    };
    hooks.startScene = "Gallery";
  }
  if (o.play) {
    auto target = *o.play;
    hooks.registerScenes = [target](engine::SceneManager& scenes) {
      mahjong::RegisterScenes(scenes);
      mahjong::RegisterPlayScene(scenes, target);
    };
    hooks.startScene = mahjong::kPlayScene;
  }
  hooks.demoScript = servicesDemo ? mahjong::ServicesDemoScript() : mahjong::DemoScript();
  hooks.interactive = mahjong::FirstScreenInteractive;
  hooks.beforeInput = mahjong::FinishLoading;
  hooks.describeTarget = [](const engine::Node& node) -> std::string {
    const UIMahjong* tile = node.GetComponent<UIMahjong>();
    if (!tile) return {};
    return "tile suit=" + std::to_string(tile->mSuit) + " free=" + (tile->mCanMatch ? "1" : "0") +
           " moving=" + (tile->isMoving ? "1" : "0");
  };
  const int code = frontend::RunApp(o, hooks);
  adNetworks.reset();
  // Whatever ended the run (Exit, the window closed or destroyed, a script's end), what was played is
  // committed before the program goes; what is still pending then is lost, and the player is told.
  if (engine::Prefs& prefs = engine::PlayerPrefs::Get(); !prefs.Save()) {
    std::fprintf(stderr, "mahjong: progress not saved: %s; it is lost%s\n", prefs.SaveFailure().c_str(),
                 prefs.SaveFailedForSpace() ? " (the disk is full)" : "");
    return code != 0 ? code : 1;
  }
  engine::PlayerPrefs::Close();
  return code;
}
