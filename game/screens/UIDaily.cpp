#include "game/screens/UIDaily.h"
#include "game/screens/UITipSolved.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/DialogCount.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UIControl.h"

namespace {
void SetProgress(const engine::Ref<engine::Node>& n, const DataGameLevelSave* task) {
  // A missing task reads as not done and shows "0/1".
  if (n && n->text) n->text->text = task && task->levelState == Define::LevelState::isFinish ? "1/1" : "0/1";
}
}  // namespace

void UIDaily::Bind(engine::FieldBinder& b) {
  UIDialog::Bind(b);
  b.Node("mNormalLock", mNormalLock);
  b.Node("mHardLock", mHardLock);
  b.Node("mEasyLevelTxt", mEasyLevelTxt);
  b.Node("mNormalLevelTxt", mNormalLevelTxt);
  b.Node("mHardLevelTxt", mHardLevelTxt);
}

void UIDaily::BeforeShow() {
  // Both locks are shown first and then hidden by star count: 75 stars open only the normal task,
  // 120 open both.
  screens::SetShown(mNormalLock, true);
  screens::SetShown(mHardLock, true);
  if (DataGameUser* user = DataGameUser::Instance()) {
    SetProgress(mEasyLevelTxt, user->GetUserEasyDailyTask());
    SetProgress(mNormalLevelTxt, user->GetUserNormalDailyTask());
    SetProgress(mHardLevelTxt, user->GetUserHardDailyTask());
  }
  DataGameProgress* progress = DataGameProgress::Instance();
  const int stars = progress ? progress->CountFinishedLevels() : 0;
  if (stars >= kNormalStars) {
    DailyNormalMode.isLock = false;
    screens::SetShown(mNormalLock, false);
  }
  if (stars >= kHardStars) {
    DailyHardMode.isLock = false;
    screens::SetShown(mHardLock, false);
  }
}

void UIDaily::AfterShow() {
  ServicesPort::Get().ShowSwitchMenuVideo();
}

bool UIDaily::OnUIEvent(std::string_view name) {
  if (name == "DailyEasy") {
    DailyEasy();
  } else if (name == "DailyNormal") {
    DailyNormal();
  } else if (name == "DailyHard") {
    DailyHard();
  } else if (name == "DoClose") {
    DoClose();
  } else {
    return false;
  }
  return true;
}

void UIDaily::DailyEasy() {
  DataGameUser* user = DataGameUser::Instance();
  // Without a user the task is null, and Play then only clicks and logs a warning.
  Play(DailyEasyMode, user ? user->GetUserEasyDailyTask() : nullptr);
}
void UIDaily::DailyNormal() {
  DataGameUser* user = DataGameUser::Instance();
  Play(DailyNormalMode, user ? user->GetUserNormalDailyTask() : nullptr);
}
void UIDaily::DailyHard() {
  DataGameUser* user = DataGameUser::Instance();
  Play(DailyHardMode, user ? user->GetUserHardDailyTask() : nullptr);
}

void UIDaily::Play(DataGameModeSave& mode, DataGameLevelSave* task) {
  if (mode.isLock) return;
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  UIControl* control = UIControl::gUIControl;
  if (!control) return;
  if (!task) {
    // The tasks are set on the first home visit of a day; before that there is nothing to play.
    engine::Log::Warning("UIDaily: no " + mode.gameModeName + " task yet");
    return;
  }
  if (task->levelState == Define::LevelState::isFinish) {
    if (control->uiTipSolved) control->uiTipSolved->Show(true);
    return;
  }
  UIGame* game = control->uigame.get();
  if (!game) return;
  control->mPresentMode = &mode;
  control->mDailyLevel = task;
  control->gameMode = Define::GameMode::daily;
  game->SetSession(PlaySession{Define::GameMode::daily, &mode, task->id, std::nullopt});
  SetSonDialog(game);
  Close(true);
}

void UIDaily::DoClose() {
  // The press is ignored, without a sound, unless exactly one dialog is counted as visible.
  if (DialogCount::CountVisible(node()) != 1) return;
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  Close(true);
}
