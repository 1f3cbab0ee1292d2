// Entry point of `mahjong`: reads the command line, applies the run-wide settings and hands over to the
// front-end with the game's scenes.
#include <cstdio>
#include <string>
#include <vector>

#include "app/core/CommandLine.h"
#include "app/frontend/App.h"
#include "app/mahjong/Scenes.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

#ifndef MAHJONG_VERSION
#define MAHJONG_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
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
  engine::LogLevel level = engine::LogLevel::Info;
  engine::ParseLogLevel(o.logLevel, level);
  engine::Log::SetFilter(level);
  if (!o.dataDir.empty()) engine::Paths::SetDataDirOverride(o.dataDir);
  // The platform kind, seed and start time are read here; they reach the game's platform facts,
  // random source and local clock once those exist (see app/README.md).
  engine::Log::Debug("platform " + o.platform + (o.seed ? ", seed " + std::to_string(*o.seed) : ""));

  frontend::AppHooks hooks;
  hooks.registerScenes = mahjong::RegisterScenes;
  hooks.startScene = mahjong::StartSceneName();
  hooks.demoScript = mahjong::DemoScript();
  return frontend::RunApp(o, hooks);
}
