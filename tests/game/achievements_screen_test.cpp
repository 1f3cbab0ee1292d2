#include "engine/scene/Runtime.h"
#include "game/progress/DataGameAchievement.h"
#include "game/screens/UIAchievementItem.h"
#include "game/screens/UITipDailyNoPlay.h"
#include "game/screens/UITipTopNewAchievement.h"
#include "tests/game/DailyFixture.h"
#include "tests/support/StoreFile.h"

namespace {

class AchievementsTest : public DailyFixture {
 protected:
  void SetUp() override {
    Build();
    store = DataGameAchievement::Instance();
    control->homeAchievementBadge = [this](int n) { badge = n; };
  }
  // The home screen's trophy button: the achievements screen as its son.
  void Open() {
    home->SetSonDialog(achievements);
    home->Close(true);
    // The close of home (its tweens), one frame to the before-show, then 12 frames of seven cells.
    host.RunSeconds(0.6);
    ASSERT_TRUE(achievements->IsShow());
    ASSERT_TRUE(achievements->IsRefreshed());
  }
  UIAchievementItem* Cell(size_t i) { return achievements->uiAchievementItemList.at(i); }
  UITipGetGift* AchievementGift() { return control->uiTipGetGiftAchievement.get(); }
  // What a kill now would leave: the hint stock and the "First try" claim as committed to the file.
  std::pair<int, bool> OnFile() {
    testing_support::StoreFile file(host.dataDir());
    auto user = file.Record<DataGameUserSave>(DataGameUser::kSaveKey);
    auto first = file.Record<DataGameAchievementSave>(DataGameAchievement::kFirstTryKey);
    return {user ? user->Hints : -1, first && first->finished};
  }

  DataGameAchievement* store = nullptr;
  int badge = -1;
};

}  // namespace

TEST_F(AchievementsTest, NothingCompleteLeavesCollectAllDisabled) {
  Open();
  ASSERT_EQ(achievements->uiAchievementItemList.size(), 83u);
  EXPECT_TRUE(Active(achievements->mCanNotGet));
  EXPECT_EQ(Text(achievements->mProgress), "0/83");
  EXPECT_TRUE(achievements->uiAchievementItemCompleteList.empty());
  EXPECT_EQ(Text(Cell(0)->mTitle), "First try");
  EXPECT_TRUE(Active(Cell(0)->mNormal));
  EXPECT_EQ(Text(Cell(82)->mTitle), "Titanic 60");
  EXPECT_EQ(Text(Cell(82)->mProgress), "0/60");
  const int hints = Hints();
  achievements->GetAll();
  EXPECT_EQ(AchievementGift(), nullptr);
  EXPECT_EQ(Hints(), hints);
}

TEST_F(AchievementsTest, RefreshDrawsSevenCellsAFrameInSortedOrder) {
  store->CheckLevel(19, 10);  // "Titanic 10" complete, the other Titanic quests at 10
  home->SetSonDialog(achievements);
  home->Close(false);
  // The before-show hook runs one frame after the show; then seven cells per frame.
  host.RunFrames(1);
  auto drawn = [&] {
    int n = 0;
    for (UIAchievementItem* c : achievements->uiAchievementItemList) n += c->gameAchievement != nullptr;
    return n;
  };
  EXPECT_EQ(drawn(), 7);
  host.RunFrames(1);
  EXPECT_EQ(drawn(), 14);
  host.RunFrames(12);
  EXPECT_EQ(drawn(), 83);
  EXPECT_EQ(Text(Cell(0)->mTitle), "Titanic 10");
  EXPECT_TRUE(Active(Cell(0)->mComplete));
  EXPECT_EQ(Text(Cell(1)->mTitle), "First try");
  EXPECT_FLOAT_EQ(Cell(78 + 4)->mProgressBar->fill->amount, 10.0f / 60.0f);
  EXPECT_FALSE(Active(achievements->mCanNotGet));
  EXPECT_EQ(Text(achievements->mProgress), "1/83");
}

TEST_F(AchievementsTest, CollectOneClaimsAndBooksTheHintAtOnceAndItsGiftOkOnlyCloses) {
  store->CheckFirstTry(1);
  Open();
  ASSERT_EQ(Text(Cell(0)->mTitle), "First try");
  ASSERT_TRUE(Active(Cell(0)->mComplete));
  int updates = 0;
  auto id = host.runtime().messenger().AddListener("UPDATE_HINTS", [&] { ++updates; });
  const int hints = Hints();
  ASSERT_TRUE(
      host.Click("Canvas/UIAchievement/Content/View/Row/Page0/UIAchievementItem/Body/Complete/BtnCollect"))
      << host.lastError;
  ASSERT_NE(AchievementGift(), nullptr);
  EXPECT_EQ(Text(AchievementGift()->mTipsNum), "+1");
  EXPECT_EQ(Text(AchievementGift()->mTipsDesc), "Congratulations!\nGot a gift!");
  EXPECT_TRUE(store->dataFirstTry.finished);  // claimed at the click
  EXPECT_TRUE(Active(Cell(0)->mFinish));
  EXPECT_TRUE(Active(achievements->mCanNotGet));
  EXPECT_EQ(Hints(), hints + 1);                         // booked with the claim, while the gift shows
  EXPECT_EQ(OnFile(), std::make_pair(hints + 1, true));  // a kill now keeps both the claim and its hint
  host.RunSeconds(0.3);
  AchievementGift()->OKBtn();
  EXPECT_EQ(Hints(), hints + 1);  // OK gives nothing more
  EXPECT_EQ(updates, 1);
  host.RunSeconds(0.5);
  EXPECT_EQ(AchievementGift(), nullptr);
  host.runtime().messenger().RemoveListener("UPDATE_HINTS", id);
  // At the next show the claimed quest moves to the end.
  achievements->Close(false);  // home, its parent, comes back
  host.RunSeconds(0.4);
  Open();
  EXPECT_EQ(Text(Cell(82)->mTitle), "First try");
  // Rows past the view's window have their body switched off; the look itself is the claimed one.
  EXPECT_TRUE(Cell(82)->mFinish->activeSelf());
  EXPECT_FALSE(Cell(82)->mComplete->activeSelf());
  EXPECT_EQ(Text(achievements->mProgress), "1/83");
}

TEST_F(AchievementsTest, CollectAllGivesOneGiftOfThreeForTheThreeFirstQuests) {
  store->CheckFirstTry(1);
  store->CheckFirstHint(1);
  store->ChecKFirstShuffle(1);
  Open();
  EXPECT_EQ(achievements->uiAchievementItemCompleteList.size(), 3u);
  EXPECT_FALSE(Active(achievements->mCanNotGet));
  const int hints = Hints();
  ASSERT_TRUE(host.Click("Canvas/UIAchievement/Content/BtnGetAll/Active")) << host.lastError;
  ASSERT_NE(AchievementGift(), nullptr);
  EXPECT_EQ(AchievementGift()->tipsNum, 3);
  EXPECT_EQ(Text(AchievementGift()->mTipsNum), "+3");
  EXPECT_TRUE(store->dataFirstTry.finished && store->dataFirstHint.finished &&
              store->dataFirstShuffle.finished);
  EXPECT_TRUE(Active(achievements->mCanNotGet));
  EXPECT_TRUE(achievements->uiAchievementItemCompleteList.empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Active(Cell(i)->mFinish)) << i;
  host.RunSeconds(0.3);
  AchievementGift()->OKBtn();
  EXPECT_EQ(Hints(), hints + 3);
}

TEST_F(AchievementsTest, ACollectWhileTheGiftIsOpenAddsToItsAmount) {
  store->CheckFirstTry(1);
  store->CheckLevel(0, 20);  // "Adorable 10" (1 hint) and "Adorable 20" (2 hints)
  Open();
  ASSERT_EQ(achievements->uiAchievementItemCompleteList.size(), 3u);
  const int hints = Hints();
  Cell(0)->OnClick();
  UITipGetGift* gift = AchievementGift();
  ASSERT_NE(gift, nullptr);
  Cell(2)->OnClick();  // "Adorable 20"
  EXPECT_EQ(AchievementGift(), gift);
  EXPECT_EQ(gift->tipsNum, 3);
  EXPECT_EQ(Text(gift->mTipsNum), "+3");
  EXPECT_EQ(achievements->uiAchievementItemCompleteList.size(), 1u);
  EXPECT_EQ(OnFile().first, hints + 3);  // both rewards on file while the dialog is open
  host.RunSeconds(0.3);
  gift->OKBtn();
  EXPECT_EQ(Hints(), hints + 3);
}

TEST_F(AchievementsTest, InfoShowsTheRewardOfTitanic60) {
  Open();
  UIAchievementItem* titanic = Cell(82);
  ASSERT_EQ(Text(titanic->mTitle), "Titanic 60");
  titanic->OnTipClick();
  host.RunSeconds(0.4);
  auto* tip = control->uiTipAchievement.get();
  ASSERT_TRUE(tip->IsShow());
  EXPECT_EQ(Text(tip->mTitle), "Titanic 60");
  EXPECT_EQ(Text(tip->mDesc), "Complete quest and get 5 hints!");
  // The tip is open over the screen: the close button and the back key leave the screen alone.
  achievements->CloseWindow();
  EXPECT_TRUE(achievements->IsShow());
  ASSERT_TRUE(host.Click("Canvas/UITipAchievement/Panel/BtnOK")) << host.lastError;
  host.RunSeconds(0.4);
  EXPECT_FALSE(tip->IsShow());
}

TEST_F(AchievementsTest, OpeningHidesOtherDialogsButNotTheGameOrTheScore) {
  UIDialog* score = Plain("UITipScore");
  UIDialog* tip = Plain("SomeTip");
  control->uigame->Show(false);
  tip->Show(false);
  host.RunFrames(1);
  // A stand-in of the score dialog carries its class name.
  struct UITipScoreStandIn : UIDialog {
    const char* TypeName() const override { return "UITipScore"; }
  };
  engine::Node* scoreNode = canvas->AddChild("Score");
  scoreNode->AddComponent<UITipScoreStandIn>();
  score->node()->Destroy();
  Open();
  EXPECT_FALSE(tip->IsShow());
  EXPECT_TRUE(control->uigame->IsShow());
  EXPECT_TRUE(scoreNode->activeSelf());
  ASSERT_EQ(achievements->uiDialogs.size(), 1u);
  EXPECT_EQ(achievements->uiDialogs[0].get(), tip);
}

TEST_F(AchievementsTest, CloseWhenAloneShowsHomeAndRefreshesTheBadge) {
  store->CheckFirstTry(1);
  Open();
  ASSERT_TRUE(host.Click("Canvas/UIAchievement/Content/BtnClose")) << host.lastError;
  EXPECT_EQ(badge, 1);
  host.RunSeconds(0.6);
  EXPECT_FALSE(achievements->IsShow());
  EXPECT_TRUE(home->IsShow());
  // Back key: the same when alone.
  home->SetSonDialog(achievements);
  home->Close(false);
  host.RunSeconds(0.4);
  ASSERT_TRUE(achievements->IsShow());
  host.PressBack();
  host.RunSeconds(0.6);
  EXPECT_FALSE(achievements->IsShow());
}

TEST_F(AchievementsTest, ReminderOnTheSecondHomeVisitAfterOnePointOneSeconds) {
  auto* user = DataGameUser::Instance();
  // The first show of the day has counted one visit.
  user->SetEnterHomeTimes(0);
  user->SetEnterHomeTimes(1);
  UITipDailyNoPlay::CountHomeVisit(home);
  EXPECT_EQ(user->GetEnterHomeTimes(), 2);
  host.RunSeconds(1.0);
  EXPECT_FALSE(control->uiTipDailyNoPlay);
  host.RunSeconds(0.15);
  ASSERT_TRUE(control->uiTipDailyNoPlay);
  EXPECT_TRUE(control->uiTipDailyNoPlay->IsShow());
  // Play closes it; a quarter second later the home screen's Daily action runs, though the reminder is gone.
  int daily = 0;
  control->homeDailyTask = [&] { ++daily; };
  control->uiTipDailyNoPlay->Play();
  host.RunSeconds(0.2);
  EXPECT_EQ(daily, 0);
  host.RunSeconds(0.1);
  EXPECT_EQ(daily, 1);
  EXPECT_FALSE(control->uiTipDailyNoPlay);
  // A third visit shows nothing.
  UITipDailyNoPlay::CountHomeVisit(home);
  host.RunSeconds(1.5);
  EXPECT_FALSE(control->uiTipDailyNoPlay);
}

TEST_F(AchievementsTest, NoReminderWhenTodayIsWonAndItsCloseOnlyCloses) {
  auto* user = DataGameUser::Instance();
  user->SetEnterHomeTimes(0);
  user->SetEnterHomeTimes(1);
  DataDailyChallenge::Instance()->SetWinCurrentSelectedDaily();
  UITipDailyNoPlay::CountHomeVisit(home);
  host.RunSeconds(1.5);
  EXPECT_FALSE(control->uiTipDailyNoPlay);
  control->ShowTipDailyNoPlay();
  ASSERT_TRUE(control->uiTipDailyNoPlay);
  host.RunSeconds(0.3);
  ASSERT_TRUE(host.Click("Canvas/UITipDailyNoPlay/Panel/BtnClose")) << host.lastError;
  host.RunSeconds(0.6);
  EXPECT_FALSE(control->uiTipDailyNoPlay);
  EXPECT_FALSE(calendar->IsShow());
  // Without a home screen wired, Play opens the calendar itself.
  control->ShowTipDailyNoPlay();
  host.RunSeconds(0.3);
  ASSERT_TRUE(host.Click("Canvas/UITipDailyNoPlay/Panel/BtnPlay")) << host.lastError;
  host.RunSeconds(0.6);
  EXPECT_TRUE(calendar->IsShow());
  EXPECT_EQ(control->gameMode, Define::GameMode::daily);
}

TEST_F(AchievementsTest, NewAchievementBannerClosesItselfOrOpensTheScreen) {
  auto* banner = Make<UITipTopNewAchievement>("UITipTopNewAchievement");
  ASSERT_NE(banner, nullptr);
  banner->Close(false);
  control->uiTipTopNewAchievement = banner;
  banner->SetDesc("Adorable 10");
  EXPECT_EQ(Text(banner->mAchievementName), "Adorable 10");
  banner->Show(true);
  host.PressBack();  // does nothing here
  host.RunSeconds(1.0);
  EXPECT_TRUE(banner->IsShow());
  host.RunSeconds(2.2);
  EXPECT_FALSE(banner->IsShow());
  banner->Show(true);
  host.RunSeconds(0.5);
  banner->GetBtn();
  host.RunSeconds(0.6);
  EXPECT_FALSE(banner->IsShow());
  EXPECT_TRUE(achievements->IsShow());
}
