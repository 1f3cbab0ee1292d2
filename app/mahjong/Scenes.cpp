#include "app/mahjong/Scenes.h"

#include "app/gameservices/AdInit.h"
#include "app/gameservices/GameServices.h"
#include "app/mahjong/DailyPreviewScene.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/board/UILoadingScene.h"
#include "game/screens/DialogLoader.h"
#include "game/screens/MainScene.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIHome.h"
#include "services/ads/DevToolkit.h"

namespace mahjong {
namespace {
constexpr const char* kLoadingScene = "LoadingScene";
}

void RegisterScenes(engine::SceneManager& scenes, engine::adnet::AdSimulator* adNetworks, bool developer) {
  RegisterGameComponents();
  scenes.Register(kLoadingScene, [adNetworks](engine::Scene&) {
    engine::Template::Instantiate("Prefabs/UILoadingScene", nullptr);
    // Made with or without a services server: without one it asks no gate and starts no ads, but it
    // still drives the retention notification on pause and resume.
    if (adNetworks) AdInit::Make(VantorSDK::NetworkSdks::Of(*adNetworks));
  });
  scenes.Register(UILoadingScene::kMainScene, [developer](engine::Scene& scene) {
    BuildMainScene(scene, /*lazy=*/true);
    app::ConnectGameServices(scene.FindRoot("Canvas"));
    if (developer) VantorSDK::DevToolkit::Show(scene.FindRoot("Canvas"));
  });
  RegisterDailyPreviewScene(scenes);
}

// A missing control or home dialog counts as not ready, so this can be polled before the main
// scene exists.
bool FirstScreenInteractive() {
  UIControl* control = UIControl::gUIControl;
  UIDialog* home = control ? control->uihome.get() : nullptr;
  return home && home->IsShow() && !home->IsClosing();
}

void FinishLoading() {
  DialogLoader::FinishCurrent();
}

std::string StartSceneName() {
  return kLoadingScene;
}

void SetDemo(bool on) {
  SetMainSceneDemo(on);
}

std::string DemoScript() {
  return R"(# A first run as a player meets it: the loading scene, the login gift of the new day, the home
# screen and its options, the mode and level screens, level 1 of the first mode played to the win by
# the demo's autoplay (its dealt pairs, a tap every 0.4 s), and the score. Each screen is named on
# standard output as it is reached, so a run in a window never looks hung.
say demo: 1/7 the loading scene, then the login gift of the day
# The picture waits for the gift's pulse to end and the day's mark to tick, as a player sees it.
wait 6
expect-visible Canvas/UITipDailyLogin/Panel/BtnOk
expect-visible Canvas/UITipDailyLogin/Panel/Days/Day1/Got
shot 01-login-gift.png
click Canvas/UITipDailyLogin/Panel/BtnOk
say demo: 2/7 the home screen
wait 0.8
expect-visible Canvas/UIHome/BtnPlay
shot 02-home.png
click Canvas/UIHome/BtnOption
say demo: 3/7 the options
wait 0.8
expect-visible Canvas/UIOption/Panel/BtnDone
shot 03-options.png
click Canvas/UIOption/Panel/BtnDone
wait 0.8
click Canvas/UIHome/BtnPlay
say demo: 4/7 the modes
wait 1
expect-visible Canvas/UIMenu/View/Row/Page0/Mode1
shot 04-modes.png
click Canvas/UIMenu/View/Row/Page0/Mode1
say demo: 5/7 the levels of the first mode
wait 1
expect-visible Canvas/UILevel/View/Row/Page0/Level1
shot 05-levels.png
click Canvas/UILevel/View/Row/Page0/Level1
say demo: 6/7 level 1, played to the win by the autoplay (about 90 seconds)
wait 2
expect-visible Canvas/UIGame/BottomBar/BtnHint
shot 06-game.png
wait 90
say demo: 7/7 the score
expect-visible Canvas/UITipScore/Panel/BtnNext
expect-text Canvas/UITipScore/Panel/Progress/Num 1/60
shot 07-score.png
quit
)";
}

}  // namespace mahjong
