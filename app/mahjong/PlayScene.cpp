#include "app/mahjong/PlayScene.h"

#include "app/gameservices/GameServices.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/MainScene.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"

namespace mahjong {
namespace {
// The daily difficulty being played stands in for a mode, as the daily screens do.
DataGameModeSave dailyMode;
}  // namespace

void RegisterPlayScene(engine::SceneManager& scenes, const app::AppOptions::PlayTarget& target) {
  // The whole main scene, so the level plays and ends as one opened through the screens does (the win's
  // gift, rate prompt and score dialog, the quit and the options); only the first screen differs.
  scenes.Register(kPlayScene, [target](engine::Scene& scene) {
    // No loading scene runs before it: the packs are read here.
    DataLevelCsv::Instance()->LoadAll();
    BuildMainScene(scene);
    engine::Node* canvas = scene.FindRoot("Canvas");
    UIControl* control = canvas ? canvas->GetComponent<UIControl>() : nullptr;
    if (!control || !control->uigame) {
      engine::Log::Error("--play: the game screen templates are missing");
      return;
    }
    app::ConnectGameServices(canvas);
    control->firstScreen = [target](UIControl& c) {
      UIDialog* back = nullptr;  // where leaving the game goes, as when it was opened through the screens
      if (target.daily) {
        static const char* names[] = {"DailyEasy", "DailyNormal", "DailyHard"};
        dailyMode = DataGameModeSave(target.mode, names[target.mode - 1], 0, false, app::kPlayDailyLevels);
        c.mPresentMode = &dailyMode;
        c.gameMode = Define::GameMode::daily;
        back = c.uihome.get();
      } else {
        c.mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[target.mode - 1];
        c.gameMode = Define::GameMode::normal;
        back = c.uilevel.get();
      }
      UIGame* game = c.uigame.get();
      game->SetSession(PlaySession{c.gameMode, c.mPresentMode, target.level, std::nullopt});
      game->parentDialog = back;
      game->Show(true);
    };
  });
}

}  // namespace mahjong
