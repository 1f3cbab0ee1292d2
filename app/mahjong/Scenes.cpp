#include "app/mahjong/Scenes.h"

#include "app/mahjong/DailyPreviewScene.h"
#include "app/mahjong/UIFrontendDemo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace mahjong {
namespace {
constexpr const char* kFrontendDemoScene = "FrontendDemo";
}

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterFrontendDemo();
  scenes.Register(kFrontendDemoScene, [](engine::Scene& scene) {
    engine::Node* canvas = scene.CreateRoot("Canvas");
    engine::Template::Instantiate("Prefabs/UIFrontendDemo", canvas);
  });
  RegisterDailyPreviewScene(scenes);
}

std::string StartSceneName() {
  return kFrontendDemoScene;
}

std::string DemoScript() {
  return R"(# The start screen as it opens, then PLAY and the theme switch.
wait 0.5
expect-visible Canvas/UIFrontendDemo/BtnPlay
shot 01-start.png
click Canvas/UIFrontendDemo/BtnPlay
wait 0.35
shot 02-play.png
wait 1.2
expect-text Canvas/UIFrontendDemo/Progress/Percent 100%
click Canvas/UIFrontendDemo/SoundRow/ToggleSound
expect-text Canvas/UIFrontendDemo/Status Sound off
click Canvas/UIFrontendDemo/BtnTheme
wait 0.3
shot 03-theme.png
quit
)";
}

}  // namespace mahjong
