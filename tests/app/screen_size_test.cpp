// The platform's screen size is the size the program really draws at: the window's pixels, or the
// headless surface's.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/frontend/App.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Scene.h"

namespace apptest {
namespace {

TEST(ScreenSize, ThePlatformReportsTheSizeTheProgramDrawsAt) {
  struct Case {
    bool headless;
    int width, height;
  } cases[] = {
      {false, 800, 1280},  // the level grid's roomier layout is made for this phone
      {false, 540, 960},
      {true, 800, 1280},
      {true, 360, 640},
  };
  for (const Case& c : cases) {
    engine::PlatformInfo::Reset();
    app::AppOptions options;
    options.headless = c.headless;
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    options.quitAfter = 0.2;
    engine::ScreenSize seen{0, 0};
    frontend::AppHooks hooks;
    hooks.startScene = "Probe";
    hooks.registerScenes = [&seen](engine::SceneManager& scenes) {
      scenes.Register("Probe", [&seen](engine::Scene&) { seen = engine::PlatformInfo::Screen(); });
    };
    ASSERT_EQ(frontend::RunApp(options, hooks), 0);
    EXPECT_EQ(seen.width, c.width) << (c.headless ? "headless " : "window ") << c.width << "x" << c.height;
    EXPECT_EQ(seen.height, c.height) << (c.headless ? "headless " : "window ") << c.width << "x" << c.height;
  }
  engine::PlatformInfo::Reset();
}

}  // namespace
}  // namespace apptest
