#include "game/screens/MainScene.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/ShowFPS.h"
#include "game/board/UIGame.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/CanvasBannerFit.h"
#include "game/screens/DailyScreensComponents.h"
#include "game/screens/DemoAutoplay.h"
#include "game/screens/DialogLoader.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UIControl.h"
#include "game/screens/UISaveNotice.h"
#include "game/ui/RegisterUIComponents.h"
#include "game/ui/UIDialog.h"

namespace {
// Both switches keep their value between builds and apply to each later scene until changed.
bool demo = false;
bool developerAids = false;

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

// The thumbnail flag is set on UIGame at once, whereas the frame-rate display appears only in a
// scene built afterwards.
void SetMainSceneDeveloperAids(bool on) {
  developerAids = on;
  UIGame::developerThumbnails = on;
}

void BuildMainScene(engine::Scene& scene, bool lazy) {
  RegisterGameComponents();
  engine::Node* canvas = scene.CreateRoot("Canvas");
  UIControl* c = canvas->AddComponent<UIControl>();
  c->canvas = canvas;
  canvas->AddComponent<CanvasBannerFit>();

  // Screens, then tips over them, in the table's (drawing) order; lazily only the first screen's now.
  canvas->AddComponent<DialogLoader>()->Begin(*c, lazy);

  if (demo) canvas->AddComponent<DemoAutoplay>();
  if (developerAids) canvas->AddChild("DeveloperAids")->AddComponent<ShowFPS>();
  // Over every screen (the dialogs made later take their places before it).
  UISaveNotice::AddTo(canvas);
}
