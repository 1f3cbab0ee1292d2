// The win flow through the real screens: stars and texts of the score dialog, replays, the gift of every
// tenth first win, the mode's last level, the threshold unlock, the rate prompt, a daily win, and the
// win kept when the app closes while a dialog of the flow is open.
#include "engine/store/PlayerPrefs.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataStatistics.h"
#include "game/rules/BoardSave.h"
#include "game/screens/UILevel.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UITipRate.h"
#include "tests/game/ScreensFixture.h"

namespace {

// Plays whole levels on the fixture's real screens and checks what the win leaves in the records
// and which dialogs follow it. Most tests share one path: OpenLevel, PlayToWin, RunUntil the score
// dialog shows, then half a second more before its texts are read or its buttons clicked. Records
// are booked at the win itself, while the gift and the rate prompt hold the score back until they
// are answered, so the order of waits and clicks matters. A daily win leaves this path and closes
// the game with no score.
class WinFlow : public ScreensFixture {
 protected:
  UITipScore* Score() { return control->uitipscore.get(); }
  // The bar is compared by its width in layout units, not as a fraction, so a change of the
  // track's size in the scene changes the expected number too.
  void ExpectScore(const std::string& num, const std::string& progress, float barWidth,
                   const std::string& rest) {
    EXPECT_EQ(Text("Canvas/UITipScore/Panel/Badge/Num"), num);
    EXPECT_EQ(Text("Canvas/UITipScore/Panel/Progress/Num"), progress);
    EXPECT_FLOAT_EQ(host.Find("Canvas/UITipScore/Panel/Progress/Track/Bar")->Size().x, barWidth);
    EXPECT_EQ(Text("Canvas/UITipScore/Panel/Rest"), rest);
  }
};

TEST_F(WinFlow, FirstWinOfLevelOneShowsOneStarOfSixtyAndBooksTheLevel) {
  OpenLevel(1, 1);
  PlayToWin();
  EXPECT_EQ(Level("Adorable", 1)->levelState, Define::LevelState::isFinish);  // booked at the win
  EXPECT_EQ(Level("Adorable", 2)->levelState, Define::LevelState::unLock);
  EXPECT_EQ(host.CountLog("SendWinGameLog Win level: 1"), 1);
  EXPECT_EQ(host.CountLog("finishlevelnum 1"), 1);
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  host.RunSeconds(0.5);
  // One finished level of 60 leaves 59, and 59 / 60 is 98.33%.
  ExpectScore("1", "1/60", 20, "Left 98.33% you can get crown.");
  EXPECT_TRUE(Shown("Canvas/UITipScore/Panel/Badge"));
  EXPECT_FALSE(Shown("Canvas/UITipScore/Panel/Crown"));
  EXPECT_EQ(Text("Canvas/UITipScore/Panel/BtnNext/Label"), "Next");
  EXPECT_EQ(DataStatistics::Instance()->winTimes(), 1);
  EXPECT_EQ(DataGameAchievement::Instance()->dataFirstTry.currentAmount, 1);
  EXPECT_EQ(DataGameAchievement::Instance()->dataLevel[0][0].currentAmount, 1);
  // The back key leaves the score dialog where it is.
  host.PressBack();
  host.RunSeconds(0.5);
  EXPECT_TRUE(Score()->IsShow());
}

TEST_F(WinFlow, AReplayOfAFinishedLevelChangesNoStarAndNoQuest) {
  OpenLevel(1, 1);
  PlayToWin();
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  host.RunSeconds(0.5);
  Click("Canvas/UITipScore/Panel/BtnRetry");
  host.RunSeconds(3);
  // The retry must have cleared the win before the second PlayToWin, or the waits below could pass
  // on the first win's state.
  ASSERT_FALSE(game->mWin);
  PlayToWin();
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  host.RunSeconds(0.5);
  ExpectScore("1", "1/60", 20, "Left 98.33% you can get crown.");
  // Stars and quests count finished levels, so a second win of the same level adds nothing; the
  // statistics count every win, hence 2 below.
  EXPECT_EQ(control->GetPresentStar(), 1);
  EXPECT_EQ(DataGameAchievement::Instance()->dataLevel[0][0].currentAmount, 1);
  EXPECT_EQ(DataStatistics::Instance()->winTimes(), 2);
}

TEST_F(WinFlow, TheFirstWinOfLevelTenGivesAHintFirstAndTheScoreComesAfterItsButton) {
  OpenLevel(1, 10);
  const int hints = DataGameUser::Instance()->GetDataGameUser().Hints;
  PlayToWin();
  host.RunSeconds(1);
  UITipGetGift* gift = control->uiTipGetGift.get();
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(host.CountLog("SSSTWO"), 1);
  EXPECT_EQ(Text("Canvas/UITipGetGift/Panel/Amount"), "+1");
  EXPECT_EQ(Text("Canvas/UITipGetGift/Panel/Desc"), "Congratulations!\nGot a gift!");
  EXPECT_FALSE(Score()->IsShow());
  Click("Canvas/UITipGetGift/Panel/BtnOK");
  // No time runs between the tap and this check: the hint is added in the click itself, not when
  // the dialog has finished closing.
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, hints + 1);
  // The score waits for the gift to close: still hidden 0.25 s after the tap, shown by 0.35 s.
  host.RunSeconds(0.25);
  EXPECT_FALSE(Score()->IsShow());
  host.RunSeconds(0.1);
  EXPECT_TRUE(Score()->IsShow());
  host.RunSeconds(0.5);
  EXPECT_FALSE(control->uiTipGetGift);  // destroyed after its close
}

TEST_F(WinFlow, AReplayOfLevelTenGivesNoGift) {
  // Marking the level finished before it is played makes the coming win a replay.
  DataGameProgress::Instance()->SetGameModeLevelState("Adorable", 10, Define::LevelState::isFinish);
  OpenLevel(1, 10);
  PlayToWin();
  // Nothing here taps a gift's button, so a gift given by mistake would hold the score back and
  // this wait would fail.
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  EXPECT_FALSE(control->uiTipGetGift);
  EXPECT_EQ(host.CountLog("SSSTWO"), 0);
}

TEST_F(WinFlow, TheWinOfLevelSixtyShowsTheCrownAndMenuLeavesTheGame) {
  OpenLevel(1, 60);
  PlayToWin();
  host.RunSeconds(1);
  // Level 60 is also a tenth level, so its first win may put a gift before the score; it has to be
  // tapped away or the score never shows.
  if (control->uiTipGetGift) Click("Canvas/UITipGetGift/Panel/BtnOK");
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  host.RunSeconds(0.5);
  EXPECT_TRUE(Shown("Canvas/UITipScore/Panel/Crown"));
  EXPECT_FALSE(Shown("Canvas/UITipScore/Panel/Badge"));
  // The mode has no level after 60, so the button that otherwise starts the next level leads out
  // of the game.
  EXPECT_EQ(Text("Canvas/UITipScore/Panel/BtnNext/Label"), "Menu");
  EXPECT_EQ(Text("Canvas/UITipScore/Panel/Rest"), "Adorable levels complete!");
  Click("Canvas/UITipScore/Panel/BtnNext");
  host.RunSeconds(1);
  EXPECT_FALSE(game->IsShow());
  EXPECT_TRUE(control->uilevel->IsShow());  // the game screen's parent
}

TEST_F(WinFlow, NextStartsTheFollowingLevel) {
  OpenLevel(1, 1);
  PlayToWin();
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  host.RunSeconds(0.5);
  Click("Canvas/UITipScore/Panel/BtnNext");
  host.RunSeconds(2);
  EXPECT_EQ(game->Session().level, 2);
  EXPECT_FALSE(game->mWin);
  EXPECT_EQ(Text("Canvas/UIGame/Header/Title"), "Adorable  2");
}

TEST_F(WinFlow, TheWinThatMakesOneHundredFiftyStarsOpensFashionable) {
  auto* progress = DataGameProgress::Instance();
  // The records directly (a save per level would be slow); the last one through the store saves all.
  for (int id = 1; id <= 60; ++id) Level("Beautiful", id)->levelState = Define::LevelState::isFinish;
  for (int id = 1; id <= 60; ++id) Level("Cute", id)->levelState = Define::LevelState::isFinish;
  for (int id = 1; id <= 28; ++id) Level("Delightful", id)->levelState = Define::LevelState::isFinish;
  // The loops give 60 + 60 + 28 = 148 stars and this level makes 149, one short of the threshold,
  // so the win of Adorable's level 1 below is the 150th.
  progress->SetGameModeLevelState("Delightful", 29, Define::LevelState::isFinish);
  ASSERT_EQ(control->GetPresentStar(), 149);
  ASSERT_TRUE(progress->GetGameModeData("Fashionable")->isLock);
  OpenLevel(1, 1);
  PlayToWin();
  // The unlock belongs to the win, so it is checked before any wait for the score dialog.
  EXPECT_FALSE(progress->GetGameModeData("Fashionable")->isLock);
  EXPECT_EQ(Text("Canvas/UITipTop/Panel/Desc"), "Fashionable! Open Up!");
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  EXPECT_TRUE(control->uiTipTop->IsShow());  // the banner comes with the score and goes by itself
  host.RunSeconds(3);
  EXPECT_FALSE(control->uiTipTop->IsShow());
  EXPECT_TRUE(Score()->IsShow());
}

TEST_F(WinFlow, TheRatePromptComesBeforeTheScoreAndRatesWithTheChosenStars) {
  std::vector<int> rated;
  services.calls.IsShowRate = [] { return true; };
  services.calls.Rate = [&](int stars) { rated.push_back(stars); };
  OpenLevel(1, 1);
  PlayToWin();
  ASSERT_TRUE(host.RunUntil([&] { return control->uiTipRate->IsShow(); }, 300));
  EXPECT_EQ(host.CountLog("RateController.Instance.IsShowRate ():True"), 1);
  EXPECT_FALSE(Score()->IsShow());
  host.RunSeconds(0.5);
  Click("Canvas/UITipRate/Panel/Stars/Star4");
  host.RunSeconds(0.05);
  EXPECT_TRUE(rated.empty());
  host.RunSeconds(0.1);
  EXPECT_EQ(rated, std::vector<int>{4});
  EXPECT_FALSE(Score()->IsShow());
  host.RunSeconds(0.35);
  EXPECT_TRUE(Score()->IsShow());
}

// Once its win is booked the board is over: with the rate prompt sent away by the back key (the win still
// ends on its score dialog), undo puts no pair back, nothing is saved as a game in progress, and the level
// and the next one both open on a fresh deal.
TEST_F(WinFlow, AWonBoardCannotBeUndoneNorSavedAsInProgress) {
  services.calls.IsShowRate = [] { return true; };
  OpenLevel(1, 2);
  PlayToWin();
  ASSERT_TRUE(host.RunUntil([&] { return control->uiTipRate->IsShow(); }, 300));
  host.RunSeconds(0.5);
  host.PressBack();
  host.RunSeconds(1);
  ASSERT_FALSE(control->uiTipRate->IsShow());
  ASSERT_TRUE(host.RunUntil([&] { return Score()->IsShow(); }, 300));
  ASSERT_TRUE(host.Click("Canvas/UIGame/BottomBar/BtnUndo")) << host.lastError;
  host.RunSeconds(1);
  EXPECT_TRUE(game->uiMjList.empty());
  EXPECT_EQ(Text("Canvas/UIGame/Header/Pairs"), "Pairs: 0");
  EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(game::BoardSave::kSaveKey));
  EXPECT_EQ(Level("Adorable", 2)->levelState, Define::LevelState::isFinish);
  for (int level : {3, 2}) {
    game->SetSession(PlaySession{Define::GameMode::normal, game->Session().mode, level, std::nullopt});
    game->StartNewGame();
    EXPECT_FALSE(game->Resumed()) << "level " << level;
    EXPECT_TRUE(game->mjPairList.empty()) << "level " << level;
    host.RunSeconds(2.5);
  }
}

TEST_F(WinFlow, ADailyWinBooksTheDayAndClosesTheGameWithoutAScore) {
  int booked = 0;
  DailyBridge::Get().SetWinCurrentSelectedDaily = [&] { ++booked; };
  PastLoginGift();
  DataGameModeSave easy;
  easy.id = 1;
  easy.gameModeName = "DailyEasy";
  control->mPresentMode = &easy;
  control->gameMode = Define::GameMode::daily;
  game->SetSession(PlaySession{Define::GameMode::daily, &easy, 1, std::nullopt});
  game->parentDialog = control->uihome.get();
  control->uihome->Close(false);
  game->Show(true);
  host.RunSeconds(2.5);
  ASSERT_FALSE(game->uiMjList.empty());
  PlayToWin();
  host.RunSeconds(2);
  EXPECT_EQ(booked, 1);
  EXPECT_EQ(host.CountLog("hideBoard"), 1);
  EXPECT_FALSE(game->IsShow());
  EXPECT_FALSE(Score()->IsShow());
  EXPECT_TRUE(game->uiMjList.empty());
  EXPECT_EQ(DataStatistics::Instance()->winTimes(), 1);
}

TEST_F(WinFlow, ClosingTheAppWhileTheGiftOfLevelTenIsOpenKeepsTheLevelWon) {
  OpenLevel(1, 10);
  PlayToWin();
  host.RunSeconds(1);
  ASSERT_TRUE(control->uiTipGetGift);
  ASSERT_FALSE(Score()->IsShow());
  // The app closes with the gift unanswered and the score never shown, so whatever is found
  // afterwards was stored at the win. The records are looked up again after this call, not through
  // pointers taken before it.
  Reopen();
  EXPECT_EQ(Level("Adorable", 10)->levelState, Define::LevelState::isFinish);
  EXPECT_EQ(Level("Adorable", 11)->levelState, Define::LevelState::unLock);
  EXPECT_EQ(control->GetPresentStar(), 1);
}

}  // namespace
