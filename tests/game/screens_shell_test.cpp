// The game screen's shell and the screen controller: the back key with and without a tip over the
// game, the quit tip, the options' theme change over a running board, the gift slots and the badge.
#include "game/progress/DataGameAchievement.h"
#include "game/screens/UIOption.h"
#include "game/screens/UITipQuit.h"
#include "tests/game/ScreensFixture.h"

namespace {

class Shell : public ScreensFixture {};

TEST_F(Shell, TheGameAloneCountsTwoDialogsAndAMenuAloneOne) {
  PastLoginGift();
  EXPECT_EQ(control->CountActiveDialogs(), 1);
  OpenLevel(1, 1);
  EXPECT_EQ(control->CountActiveDialogs(), 2);
}

TEST_F(Shell, TheBackKeyDoesNotLeaveTheGameWhileATipIsOpenOverIt) {
  OpenLevel(1, 1);
  const size_t tiles = game->uiMjList.size();
  Click("Canvas/UIGame/TopPanel/BtnQuit");
  host.RunSeconds(0.5);
  ASSERT_TRUE(control->uitipquit->IsShow());
  EXPECT_EQ(control->CountActiveDialogs(), 3);
  host.PressBack();
  host.RunSeconds(1.5);
  EXPECT_FALSE(control->uitipquit->IsShow());  // the tip took the key; the game goes on
  EXPECT_TRUE(game->IsShow());
  EXPECT_EQ(game->uiMjList.size(), tiles);
}

TEST_F(Shell, TheBackKeyLeavesTheGameAndTheNextVisitDealsAFreshBoard) {
  OpenLevel(1, 1);
  UIMahjong* first = game->uiMjList.front();
  engine::Ref<engine::Node> firstNode(first->node());
  host.PressBack();
  host.RunSeconds(2);
  EXPECT_FALSE(game->IsShow());
  EXPECT_TRUE(game->uiMjList.empty());
  EXPECT_FALSE(firstNode);  // tiles destroyed
  EXPECT_TRUE(control->uilevel->IsShow());
  Click("Canvas/UILevel/View/Row/Page0/Level1");
  host.RunSeconds(2.5);
  EXPECT_TRUE(game->IsShow());
  EXPECT_FALSE(game->uiMjList.empty());
  EXPECT_EQ(game->LastDeal().pairs.size() * 2, game->uiMjList.size());
}

TEST_F(Shell, BackPressedAgainWhileLeavingDoesNotHoldTheScreen) {
  OpenLevel(1, 2);
  // A press every 0.2 s, faster than the hide (0.3 s and the layer movement) takes: the first one's
  // leave still ends on time.
  for (int i = 0; i < 8; ++i) {
    host.PressBack();
    host.RunSeconds(0.2);
  }
  EXPECT_FALSE(game->IsShow());  // (the later presses then go back from the level screen)
}

TEST_F(Shell, QuittingFromTheTipLeavesTheGameAndLogsItGivenUp) {
  OpenLevel(1, 3);
  Click("Canvas/UIGame/TopPanel/BtnQuit");
  host.RunSeconds(0.5);
  Click("Canvas/UITipQuit/Panel/BtnQuit");
  host.RunSeconds(2);
  EXPECT_EQ(host.CountLog("SendFailGameLog Fail level: 3"), 1);
  EXPECT_FALSE(game->IsShow());
  EXPECT_TRUE(control->uilevel->IsShow());
}

TEST_F(Shell, ClosingTheOptionsWithANewThemeRedrawsTheBoardAndWithoutAChangeDoesNot) {
  OpenLevel(1, 1);
  auto bodies = [&] {
    std::set<std::string> s;
    for (UIMahjong* t : game->uiMjList) s.insert(t->mBody->image->sprite);
    return s;
  };
  ASSERT_EQ(bodies(), std::set<std::string>{"mj01/g_bg_medium"});
  // Without a change: no redraw.
  Click("Canvas/UIGame/TopPanel/BtnOption");
  host.RunSeconds(0.5);
  ASSERT_TRUE(control->uioption->IsShow());
  const int menus = host.CountLog("ShowAndHideMenu:");
  Click("Canvas/UIOption/Panel/BtnDone");
  host.RunSeconds(2);
  EXPECT_EQ(host.CountLog("ShowAndHideMenu:"), menus);
  EXPECT_EQ(bodies(), std::set<std::string>{"mj01/g_bg_medium"});
  // Theme 3 is stored at once; the tiles change when the dialog closes.
  Click("Canvas/UIGame/TopPanel/BtnOption");
  host.RunSeconds(0.5);
  Click("Canvas/UIOption/Panel/Theme3");
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Theme, 3);
  host.RunSeconds(0.2);
  EXPECT_EQ(bodies(), std::set<std::string>{"mj01/g_bg_medium"});
  Click("Canvas/UIOption/Panel/BtnDone");
  host.RunSeconds(2.5);
  EXPECT_EQ(bodies(), std::set<std::string>{"mj03/g_bg_medium"});
  EXPECT_TRUE(game->IsShow());
}

TEST_F(Shell, ShowTipGetGiftTwiceMakesOneDialog) {
  PastLoginGift();
  control->ShowTipGetGift();
  UITipGetGift* first = control->uiTipGetGift.get();
  ASSERT_NE(first, nullptr);
  control->ShowTipGetGift();
  host.RunFrames(2);
  EXPECT_EQ(control->uiTipGetGift.get(), first);
  EXPECT_EQ(host.runtime().scenes().FindObjectsOfType<UITipGetGift>().size(), 1u);
  // Once it has closed, the next occasion makes a new one.
  Click("Canvas/UITipGetGift/Panel/BtnOK");
  host.RunSeconds(1);
  EXPECT_FALSE(control->uiTipGetGift);
  control->ShowTipGetGift();
  EXPECT_TRUE(control->uiTipGetGift);
}

// The dialog shows what the moment that earned it booked: its OK adds nothing to the profile.
TEST_F(Shell, TheGiftDialogShowsItsKindAndItsOkAnnouncesNewHintsAddingNothing) {
  PastLoginGift();
  auto& user = DataGameUser::Instance()->GetDataGameUser();
  struct Case {
    Define::GameMode kind;
    bool videoFlag;
    Define::GiftType type;
    int amount;
    const char* shownAmount;
    bool crown;
  };
  const Case cases[] = {
      {Define::GameMode::normal, false, Define::GiftType::hint, 3, "+3", false},
      {Define::GameMode::normal, false, Define::GiftType::shuffle, 2, "+2", false},
      {Define::GameMode::daily, false, Define::GiftType::hint, 0, "", true},    // the daily award
      {Define::GameMode::daily, true, Define::GiftType::hint, 1, "+1", false},  // a video from the game
  };
  for (const Case& c : cases) {
    control->gameMode = c.kind;
    game->hitState = c.videoFlag;
    const int hints = user.Hints, shuffles = user.Shuffle;
    int announced = 0;
    auto id = host.runtime().messenger().AddListener("UPDATE_HINTS", [&] { ++announced; });
    control->ShowTipGetGift();
    UITipGetGift* gift = control->uiTipGetGift.get();
    ASSERT_NE(gift, nullptr);
    gift->SetGift(c.type, c.amount, "Congratulations!\nGot a gift!");
    EXPECT_FALSE(game->hitState);
    EXPECT_EQ(Text("Canvas/UITipGetGift/Panel/Amount"), c.shownAmount);
    EXPECT_EQ(Shown("Canvas/UITipGetGift/Panel/Reward/Crown"), c.crown);
    EXPECT_EQ(Shown("Canvas/UITipGetGift/Panel/Reward/HintIcon"), !c.crown);
    if (c.crown) {
      EXPECT_EQ(Text("Canvas/UITipGetGift/Panel/Desc"), "Congratulations!\nFinish the Daily!");
    }
    host.RunSeconds(0.5);
    Click("Canvas/UITipGetGift/Panel/BtnOK");
    Click("Canvas/UITipGetGift/Panel/BtnOK");  // a second tap during the close adds nothing
    EXPECT_EQ(user.Hints, hints);
    EXPECT_EQ(user.Shuffle, shuffles);
    EXPECT_EQ(announced, 1);
    host.runtime().messenger().RemoveListener("UPDATE_HINTS", id);
    host.RunSeconds(1);
  }
}

TEST_F(Shell, TheHomeBadgeCountsCompleteQuestsThatWaitToBeCollected) {
  PastLoginGift();
  EXPECT_FALSE(Shown("Canvas/UIHome/BtnTrophy/Badge"));
  DataGameAchievement::Instance()->CheckFirstTry(1);  // announces it; the controller refreshes the badge
  EXPECT_TRUE(Shown("Canvas/UIHome/BtnTrophy/Badge"));
  EXPECT_EQ(Text("Canvas/UIHome/BtnTrophy/Badge/Count"), "1");
  EXPECT_EQ(host.CountLog("It will showTopNewAchievement:First try"), 1);
  DataGameAchievement::Instance()->FinishAchievement(&DataGameAchievement::Instance()->dataFirstTry);
  control->UpdateAchievementData();
  EXPECT_FALSE(Shown("Canvas/UIHome/BtnTrophy/Badge"));
}

}  // namespace
