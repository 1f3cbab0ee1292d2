// The win flow of the game screen: books the win as soon as the board is cleared, then leads a normal
// game through the gift of every tenth first win, the rate prompt and the score dialog; a daily game
// books its day and closes the game screen. Everything the win changes is written in one store commit.
#include "engine/log/Log.h"
#include "engine/store/RecordStore.h"
#include "game/board/DailyBridge.h"
#include "game/board/UIGame.h"
#include "game/port/ServicesPort.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataStatistics.h"
#include "game/shell/GameShell.h"

namespace {
constexpr float kNextDialogDelay = 0.3f;
constexpr int kGiftHints = 1;
}  // namespace

void UIGame::GameWin() {
  mWin = true;
  engine::Log::Info("GameWin");
  if (onWin) {
    EndSavedBoard();
    auto win = onWin;
    win();
    return;
  }
  GameShell* control = GameShell::Current();
  DataGameModeSave* mode = session_.mode;
  const std::string modeName = mode ? mode->gameModeName : std::string();
  const bool daily = session_.kind == Define::GameMode::daily;
  if (!daily)
    engine::Log::Info("SendWinGameLog Win level: " +
                      std::to_string(control ? session_.OverallLevelNumber() : 0));
  // Level state, next level, unlock, quests, statistics and the gift's hint reach the file together:
  // a kill at any moment leaves all of them or none.
  auto batch = engine::RecordStore::Batch();
  // The cleared board stays saved until here, so a kill before the win is booked still books it.
  EndSavedBoard();
  ServicesPort::Get().WaitForInterstitial();
  HideBoard(nullptr);
  openedMode_.clear();

  if (!daily) {
    DataGameAchievement* achievements = DataGameAchievement::Instance();
    DataGameProgress* progress = DataGameProgress::Instance();
    if (achievements) achievements->CheckFirstTry(1);
    const int levelId = control ? session_.level : 0;
    DataGameLevelSave* level = progress ? progress->GetGameLevelData(modeName, levelId) : nullptr;
    const bool firstWin = level && level->levelState != Define::LevelState::isFinish;
    if (firstWin && achievements && mode) achievements->CheckLevel(mode->id - 1, 1);
    // The win is booked now, before any dialog: closing the app while one is open keeps the level won.
    openedMode_ = BookWin();
    if (firstWin && levelId >= 10 && levelId % 10 == 0 && control) {
      // The hint is booked with the win; the dialog only shows it.
      if (DataGameUser* user = DataGameUser::Instance()) user->AddUserHints(kGiftHints);
      control->ShowWinGift(kGiftHints, [this] {
        StartRoutine(WaitThenRun(kNextDialogDelay, [this] { ShowRateAndScore(); }));
      });
    } else {
      ShowRateAndScore();
    }
  } else {
    DailyBridge::Get().SetWinCurrentSelectedDaily();
    if (showTopAndBottom) SetMenuToggle(false);
    HideBoard([this] {
      engine::Log::Info("hideBoard");
      RecycleAllMj();
      Close(true);
    });
  }
  if (DataStatistics* stats = DataStatistics::Instance()) stats->WinBattle(modeName);
}

std::string UIGame::BookWin() {
  GameShell* control = GameShell::Current();
  DataGameProgress* progress = DataGameProgress::Instance();
  if (!control || !session_.mode || !progress) return {};
  const std::string& modeName = session_.mode->gameModeName;
  progress->SetGameModeLevelState(modeName, session_.level, Define::LevelState::isFinish);
  progress->OpenNextLevel(modeName, session_.level);
  const int stars = control->GetPresentStar();
  engine::Log::Info("finishlevelnum " + std::to_string(stars));
  std::optional<std::string> opened = progress->GameModeUnlockedAt(stars);
  if (!opened) return {};
  // A replay at a threshold names a mode that is open already: no banner for that.
  const DataGameModeSave* unlocked = progress->GetGameModeData(*opened);
  const bool wasLocked = unlocked && unlocked->isLock;
  control->SetUnlockBanner(*opened);
  progress->OpenGameMode(*opened);
  return wasLocked ? *opened : std::string();
}

void UIGame::ShowRateAndScore() {
  const bool rate = ServicesPort::Get().IsShowRate();
  engine::Log::Info(std::string("RateController.Instance.IsShowRate ():") + (rate ? "True" : "False"));
  GameShell* control = GameShell::Current();
  const bool shown = rate && control && control->ShowWinRate([this] {
    StartRoutine(WaitThenRun(kNextDialogDelay, [this] { ShowScore(); }));
  });
  if (!shown) ShowScore();
}

void UIGame::ShowScore() {
  GameShell* control = GameShell::Current();
  if (!control) return;
  // The banner of a mode this win opened comes with the score (drawn over its top edge) and closes
  // itself; the score dialog is shown last so it is the dialog on top.
  if (!openedMode_.empty()) {
    control->ShowUnlockBanner();
    openedMode_.clear();
  }
  control->ShowTipScore();
}
