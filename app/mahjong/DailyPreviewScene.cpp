/*
 * Builds a scene with the daily screens over sample progress, so they can be looked at without
 * playing first. Registration comes first: the component types that the prefabs need, two script
 * actions, and the scene's builder, which runs when the scene is loaded. The builder fills the
 * progress data, makes each screen closed, stores it in UIControl and at the end opens the daily
 * challenge. The script actions find the screens again through UIControl's global pointer.
 */
#include "app/mahjong/DailyPreviewScene.h"

#include "app/core/ScriptActions.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/UIGame.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/DailyScreensComponents.h"
#include "game/screens/UIAchievement.h"
#include "game/screens/UIControl.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UITipAchievement.h"
#include "game/ui/RegisterUIComponents.h"

namespace mahjong {
namespace {

// Returns null if the prefab can't be instantiated or has no T on its top node, so callers must
// check before use. The screen is closed right after it is made, which leaves the choice of what
// to show to the scene.
template <class T>
T* Make(engine::Node* canvas, const char* name) {
  engine::Node* n = engine::Template::Instantiate(std::string("Prefabs/") + name, canvas);
  T* t = n ? n->GetComponent<T>() : nullptr;
  if (t) t->Close(false);
  return t;
}

// Won days in both months (their awards already shown) and quests in all three states.
void SampleProgress() {
  DataDailyChallenge* daily = DataDailyChallenge::Instance();
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  const engine::LocalDateTime keep = daily->selectedDate;
  auto win = [&](const DataDailyChallengeSave& record, int day) {
    // Early in a month the offsets fall below 1: on the 3rd, now.day - 1 gives day 2, while the
    // other two give 0 and -1 and are skipped.
    if (day < 1 || day > record.DayCount()) return;
    // The win is recorded for the selected date, so the day is selected first. This overwrites the
    // player's selection, which is why it is saved in keep and put back after both loops.
    engine::MakeLocalDateTime(record.year, record.month, day, 0, 0, 0, daily->selectedDate);
    daily->SetWinCurrentSelectedDaily();
    daily->SetHaveShowCrown(daily->selectedDate, true);
  };
  for (int d : {now.day - 1, now.day - 3, now.day - 4}) win(daily->thisMonthSave(), d);
  for (int d : {2, 9, 10, 17, 25}) win(daily->lastMonthSave(), d);
  daily->selectedDate = keep;

  DataGameAchievement* quests = DataGameAchievement::Instance();
  quests->CheckFirstTry(1);
  quests->CheckFirstHint(1);
  quests->FinishAchievement(&quests->dataFirstHint);
  quests->CheckLevel(0, 25);  // Adorable 10 and 20 complete, 40 and 60 under way
  quests->CheckLevel(1, 7);
}

// Can be called in whatever scene is running, hence the check for the control and its screen. The
// daily challenge is closed first so that the two screens don't overlap.
bool ShowAchievements(const std::string&, std::string& error) {
  UIControl* control = UIControl::gUIControl;
  if (!control || !control->uiAchievement) {
    error = "the achievements screen is not in this scene";
    return false;
  }
  if (control->uiDailyChallenge) control->uiDailyChallenge->Close(false);
  control->uiAchievement->Show(true);
  return true;
}

bool LoadScene(const std::string& name, std::string& error) {
  if (!engine::Runtime::Current().scenes().LoadScene(name)) {
    error = "no scene named '" + name + "'";
    return false;
  }
  return true;
}

}  // namespace

void RegisterDailyPreviewScene(engine::SceneManager& scenes) {
  RegisterUIComponents();
  RegisterProgressComponents();
  RegisterAudioComponents();
  RegisterBoardComponents();
  RegisterDailyScreensComponents();
  app::ScriptActions::Register("load-scene", LoadScene);
  app::ScriptActions::Register("show-achievements", ShowAchievements);
  scenes.Register(kDailyPreviewScene, [](engine::Scene& scene) {
    engine::Node* canvas = scene.CreateRoot("Canvas");
    auto* control = canvas->AddComponent<UIControl>();
    control->canvas = canvas;
    // Comes before the screens are made, so they find the sample data from the start.
    SampleProgress();
    control->uigame = Make<UIGame>(canvas, "UIGame");
    control->uiDailyChallenge = Make<UIDailyChallenge>(canvas, "UIDailyChallenge");
    control->uiAchievement = Make<UIAchievement>(canvas, "UIAchievement");
    control->uiTipAchievement = Make<UITipAchievement>(canvas, "UITipAchievement");
    control->gameMode = Define::GameMode::daily;
    if (control->uiDailyChallenge) control->uiDailyChallenge->Show(true);
  });
}

}  // namespace mahjong
