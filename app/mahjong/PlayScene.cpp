#include "app/mahjong/PlayScene.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIShuffle.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/UIControl.h"
#include "game/screens/UISaveNotice.h"
#include "game/ui/RegisterUIComponents.h"

namespace mahjong {
namespace {
// The daily difficulty being played stands in for a mode, as the daily screens do.
DataGameModeSave dailyMode;
}  // namespace

void RegisterPlayScene(engine::SceneManager& scenes, const app::AppOptions::PlayTarget& target) {
  RegisterUIComponents();
  RegisterProgressComponents();
  RegisterAudioComponents();
  RegisterBoardComponents();
  engine::ComponentRegistry::Register<UISaveNotice>();
  scenes.Register(kPlayScene, [target](engine::Scene& scene) {
    engine::Node* canvas = scene.CreateRoot("Canvas");
    auto* control = canvas->AddComponent<UIControl>();
    DataLevelCsv::Instance()->LoadAll();
    engine::Node* gameNode = engine::Template::Instantiate("Prefabs/UIGame", canvas);
    engine::Node* shuffleNode = engine::Template::Instantiate("Prefabs/UIShuffle", canvas);
    if (!gameNode || !shuffleNode) {
      engine::Log::Error("--play: the game screen templates are missing");
      return;
    }
    control->uigame = gameNode->GetComponent<UIGame>();
    control->uiShuffle = shuffleNode->GetComponent<UIShuffle>();
    control->uiShuffle->Close(false);
    UISaveNotice::AddTo(canvas);
    if (target.daily) {
      static const char* names[] = {"DailyEasy", "DailyNormal", "DailyHard"};
      dailyMode = DataGameModeSave(target.mode, names[target.mode - 1], 0, false, app::kPlayDailyLevels);
      control->mPresentMode = &dailyMode;
      control->gameMode = Define::GameMode::daily;
    } else {
      control->mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[target.mode - 1];
      control->gameMode = Define::GameMode::normal;
    }
    control->mPresentLevelId = target.level;
    gameNode->SetActive(false);
    control->uigame->Show(true);
  });
}

}  // namespace mahjong
