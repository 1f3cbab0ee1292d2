// A screen is drawn only with its content set: the mode and level cards show their records from the
// first frame the screen is on screen (also when the screen was made lazily after the home screen), and
// the Daily screen opened from the home screen shows today's month, whatever month was looked at last.
#include "engine/platform/LocalClock.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGameProgress.h"
#include "game/screens/UIDailyChallenge.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UIMenu.h"
#include "game/screens/UIMenuItem.h"
#include "tests/game/ScreensFixture.h"

namespace {

class FirstFrame : public ScreensFixture {
 protected:
  // What the cards show, against what their records say, in one line per card that differs.
  std::string ModeCardsAgainstRecords() {
    std::string wrong;
    for (UIMenuItem* card : control->uimenu->uiMenuItemList) {
      const DataGameModeSave* mode = card->gameMode;
      const bool lockShown = card->mLock && card->mLock->activeSelf();
      const bool normalShown = card->mNormal && card->mNormal->activeSelf();
      const std::string title = card->mTextTitleLock->text->text;
      const std::string unlock = card->mTextToUnLock->text->text;
      if (lockShown != mode->isLock || normalShown == mode->isLock || title != mode->gameModeName ||
          unlock != std::to_string(mode->gameToUnLock) + " to unlock")
        wrong += card->node()->name + ": '" + title + "' '" + unlock + "' lock " + std::to_string(lockShown) +
                 " normal " + std::to_string(normalShown) + "\n";
    }
    return wrong;
  }
  std::string LevelCardsAgainstRecords(const char* modeName) {
    std::string wrong;
    for (UILevelItem* card : control->uilevel->uiLevelItemList) {
      const DataGameLevelSave* level = Level(modeName, card->gameLevelId);
      const bool lockShown = card->mLevelLock && card->mLevelLock->activeSelf();
      const bool doneShown = card->mLevelComplete && card->mLevelComplete->activeSelf();
      if (lockShown != (level->levelState == Define::LevelState::isLock) ||
          doneShown != (level->levelState == Define::LevelState::isFinish))
        wrong += "level " + std::to_string(card->gameLevelId) + " lock " + std::to_string(lockShown) +
                 " done " + std::to_string(doneShown) + "\n";
    }
    return wrong;
  }
};

TEST_F(FirstFrame, TheModeCardsShowTheirRecordsOnTheFirstFrameOfTheModeScreen) {
  PastLoginGift();
  Click("Canvas/UIHome/BtnPlay");
  // Up to the frame that first draws the mode screen (after the home screen's close).
  ASSERT_TRUE(host.RunUntil([&] { return control->uimenu->IsShow(); }, 300));
  EXPECT_EQ(ModeCardsAgainstRecords(), "");
}

TEST_F(FirstFrame, TheLevelCardsOfAnotherModeShowItsRecordsOnTheFirstFrame) {
  // Mode 1 with its first ten levels won, then mode 2 (nothing won): the cards must not show mode 1.
  for (int id = 1; id <= 10; ++id) {
    DataGameProgress::Instance()->SetGameModeLevelState("Adorable", id, Define::LevelState::isFinish);
    DataGameProgress::Instance()->OpenNextLevel("Adorable", id);
  }
  PastLoginGift();
  Click("Canvas/UIHome/BtnPlay");
  host.RunSeconds(0.6);
  Click("Canvas/UIMenu/View/Row/Page0/Mode1");
  host.RunSeconds(1.5);
  ASSERT_EQ(LevelCardsAgainstRecords("Adorable"), "");
  host.PressBack();
  host.RunSeconds(0.8);
  ASSERT_TRUE(control->uimenu->IsShow());
  const std::string second = control->uimenu->uiMenuItemList[1]->gameMode->gameModeName;
  Click("Canvas/UIMenu/View/Row/Page0/Mode2");
  ASSERT_TRUE(host.RunUntil([&] { return control->uilevel->IsShow(); }, 300));
  EXPECT_EQ(LevelCardsAgainstRecords(second.c_str()), "");
}

TEST_F(FirstFrame, TheDailyScreenOpensOnTodaysMonthAfterThePreviousMonthWasLookedAt) {
  const engine::LocalDateTime now = engine::LocalClock::Shared().Now();
  PastLoginGift();
  Click("Canvas/UIHome/BtnDaily");
  host.RunSeconds(0.8);
  ASSERT_EQ(Text("Canvas/UIDailyChallenge/Content/MonthName"), UIDailyChallenge::GetMonthName(now.month));
  Click("Canvas/UIDailyChallenge/Content/Prev/BtnPrevious");
  host.RunFrames(2);
  ASSERT_NE(Text("Canvas/UIDailyChallenge/Content/MonthName"), UIDailyChallenge::GetMonthName(now.month));
  host.PressBack();
  host.RunSeconds(0.8);
  ASSERT_TRUE(control->uihome->IsShow());
  Click("Canvas/UIHome/BtnDaily");
  ASSERT_TRUE(host.RunUntil([&] { return control->uiDailyChallenge->IsShow(); }, 300));
  EXPECT_EQ(Text("Canvas/UIDailyChallenge/Content/MonthName"), UIDailyChallenge::GetMonthName(now.month));
  host.RunSeconds(0.8);
  EXPECT_EQ(Text("Canvas/UIDailyChallenge/Content/MonthName"), UIDailyChallenge::GetMonthName(now.month));
  EXPECT_TRUE(Shown("Canvas/UIDailyChallenge/Content/Prev/BtnPrevious"));
  EXPECT_FALSE(Shown("Canvas/UIDailyChallenge/Content/Next/BtnNext"));
  EXPECT_EQ(DataDailyChallenge::Instance()->selectedDate.month, now.month);
  EXPECT_EQ(DataDailyChallenge::Instance()->selectedDate.day, now.day);
}

}  // namespace
