#include "game/screens/MainScene.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/ShowFPS.h"
#include "game/board/UIGame.h"
#include "game/board/UIShuffle.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/DailyScreensComponents.h"
#include "game/screens/DemoAutoplay.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDaily.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILogin.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UIOption.h"
#include "game/screens/UITipAchievement.h"
#include "game/screens/UITipDailyLogin.h"
#include "game/screens/UITipLock.h"
#include "game/screens/UITipQuit.h"
#include "game/screens/UITipRate.h"
#include "game/screens/UITipScore.h"
#include "game/screens/UITipShareUnlock.h"
#include "game/screens/UITipSolved.h"
#include "game/screens/UITipTheme.h"
#include "game/screens/UITipTop.h"
#include "game/screens/UITipTopNewAchievement.h"
#include "game/screens/UITipUnlock.h"
#include "game/screens/UITipVideoAddHints.h"
#include "game/screens/UITipVideoOpen.h"
#include "game/screens/UITipVideoUnavailable.h"
#include "game/ui/RegisterUIComponents.h"

namespace {
bool demo = false;
bool developerAids = false;

// The dialog of class T made from "Prefabs/<name>" under the canvas; null (logged) when it fails.
template <class T>
T* Make(engine::Node* canvas, const char* name) {
  engine::Node* n = engine::Template::Instantiate(std::string("Prefabs/") + name, canvas);
  T* d = n ? n->GetComponent<T>() : nullptr;
  if (!d) engine::Log::Error(std::string("MainScene: no ") + T::kTypeName + " in Prefabs/" + name);
  return d;
}

}  // namespace

void RegisterGameComponents() {
  RegisterUIComponents();
  RegisterProgressComponents();
  RegisterAudioComponents();
  RegisterBoardComponents();
  RegisterScreenComponents();
  RegisterDailyScreensComponents();
}

void SetMainSceneDemo(bool on) {
  demo = on;
}

void SetMainSceneDeveloperAids(bool on) {
  developerAids = on;
  UIGame::developerThumbnails = on;
}

void BuildMainScene(engine::Scene& scene) {
  RegisterGameComponents();
  engine::Node* canvas = scene.CreateRoot("Canvas");
  UIControl* c = canvas->AddComponent<UIControl>();
  c->canvas = canvas;

  // Screens, back to front.
  c->uiLogin = Make<UILogin>(canvas, "UILogin");
  c->uihome = Make<UIHome>(canvas, "UIHome");
  c->uimenu = Make<UIMenu>(canvas, "UIMenu");
  c->uilevel = Make<UILevel>(canvas, "UILevel");
  c->uiDaily = Make<UIDaily>(canvas, "UIDaily");
  c->uiDailyChallenge = Make<UIDailyChallenge>(canvas, "UIDailyChallenge");
  c->uiAchievement = Make<UIAchievement>(canvas, "UIAchievement");
  c->uigame = Make<UIGame>(canvas, "UIGame");

  // Tips over them.
  c->uiShuffle = Make<UIShuffle>(canvas, "UIShuffle");
  c->uitipquit = Make<UITipQuit>(canvas, "UITipQuit");
  c->uitipscore = Make<UITipScore>(canvas, "UITipScore");
  c->uiTipRate = Make<UITipRate>(canvas, "UITipRate");
  c->uioption = Make<UIOption>(canvas, "UIOption");
  if (UITipTheme* theme = Make<UITipTheme>(canvas, "UITipTheme")) theme->Close(false);
  c->uiTipLock = Make<UITipLock>(canvas, "UITipLock");
  c->uiTipUnlock = Make<UITipUnlock>(canvas, "UITipUnlock");
  c->uiTipVideoAddHints = Make<UITipVideoAddHints>(canvas, "UITipVideoAddHints");
  c->uiTipVideoUnavailable = Make<UITipVideoUnavailable>(canvas, "UITipVideoUnavailable");
  c->uiTipVideoOpen = Make<UITipVideoOpen>(canvas, "UITipVideoOpen");
  c->uiTipShareUnlock = Make<UITipShareUnlock>(canvas, "UITipShareUnlock");
  c->uiTipSolved = Make<UITipSolved>(canvas, "UITipSolved");
  c->uiTipAchievement = Make<UITipAchievement>(canvas, "UITipAchievement");
  c->uiTipDailyLogin = Make<UITipDailyLogin>(canvas, "UITipDailyLogin");
  c->uiTipTop = Make<UITipTop>(canvas, "UITipTop");
  c->uiTipTopNewAchievement = Make<UITipTopNewAchievement>(canvas, "UITipTopNewAchievement");

  if (demo) canvas->AddComponent<DemoAutoplay>();
  if (developerAids) canvas->AddChild("DeveloperAids")->AddComponent<ShowFPS>();
}
