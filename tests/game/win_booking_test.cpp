// What a win leaves in the store file while the game still runs (what a kill at that moment would
// keep): every record the win changes is committed together, the gift of a tenth first win is in the
// file while its dialog is open and its OK adds nothing more; and the mode-opened banner comes only with
// the win that opened the mode.
#include <vector>

#include "tests/game/ScreensFixture.h"
#include "tests/support/StoreFile.h"
#include "tests/support/WinRecords.h"

namespace {

using testing_support::StoreFile;
using testing_support::WinRecords;

class WinBooking : public ScreensFixture {
 protected:
  WinRecords InFile() {
    StoreFile file(host.dataDir());
    std::optional<WinRecords> records = WinRecords::Read(file);
    EXPECT_TRUE(records) << "the win's records are not all readable in the store file";
    return records.value_or(WinRecords{});
  }
  int HintsInProfile() { return DataGameUser::Instance()->GetDataGameUser().Hints; }
};

// Every log line of the win is a moment a kill could come; at each the file must hold the state before
// the win or the state after it, nothing in between.
TEST_F(WinBooking, AtEveryMomentOfATenthFirstWinTheFileHoldsAllOfTheWinOrNone) {
  OpenLevel(1, 10);
  const WinRecords before = InFile();
  std::vector<WinRecords> seen;
  {
    StoreFile file(host.dataDir());
    ASSERT_TRUE(file.ok());
    engine::Log::SetOutputSink([&](const engine::LogLine&) {
      if (auto now = WinRecords::Read(file); now && (seen.empty() || !(seen.back() == *now)))
        seen.push_back(*now);
    });
    PlayToWin();
    host.RunSeconds(1);
    ASSERT_TRUE(control->uiTipGetGift);
    Click("Canvas/UITipGetGift/Panel/BtnOK");
    ASSERT_TRUE(host.RunUntil([&] { return control->uitipscore->IsShow(); }, 300));
    engine::Log::SetOutputSink(nullptr);
  }
  const WinRecords after = InFile();
  EXPECT_EQ(after.finished[0], 1);
  EXPECT_EQ(after.winTimes, before.winTimes + 1);
  EXPECT_EQ(after.hints, before.hints + 1);
  EXPECT_EQ(after.levelQuests[0][0], 1);
  EXPECT_EQ(after.firstTry, 1);
  for (const WinRecords& moment : seen) {
    EXPECT_TRUE(moment == before || moment == after)
        << "a moment of the win left " << moment.finished[0] << " level(s) of Adorable won, its 10-quest at "
        << moment.levelQuests[0][0] << ", First try at " << moment.firstTry << ", " << moment.winTimes
        << " game(s) won and " << moment.hints << " hint(s) (before: " << before.hints << ")";
  }
}

TEST_F(WinBooking, TheGiftOfLevelTenIsInTheFileWhileItsDialogIsOpenAndItsOkAddsNoMore) {
  OpenLevel(1, 10);
  const int hints = HintsInProfile();
  PlayToWin();
  host.RunSeconds(1);
  ASSERT_TRUE(control->uiTipGetGift);
  EXPECT_EQ(Text("Canvas/UITipGetGift/Panel/Amount"), "+1");
  // A kill now keeps the hint together with the level won.
  EXPECT_EQ(InFile().hints, hints + 1);
  EXPECT_EQ(InFile().finished[0], 1);
  int redraws = 0;
  host.runtime().messenger().AddListener("UPDATE_HINTS", [&] { ++redraws; });
  Click("Canvas/UITipGetGift/Panel/BtnOK");
  EXPECT_EQ(HintsInProfile(), hints + 1);
  EXPECT_EQ(redraws, 1);
  host.RunSeconds(1);
  Reopen();
  EXPECT_EQ(HintsInProfile(), hints + 1);
}

TEST_F(WinBooking, AReplayAtAStarThresholdShowsNoBannerForTheModeAlreadyOpen) {
  auto* progress = DataGameProgress::Instance();
  // 150 stars, Adorable 1 among them; the start-up pass opens Fashionable.
  Level("Adorable", 1)->levelState = Define::LevelState::isFinish;
  for (int id = 1; id <= 60; ++id) Level("Beautiful", id)->levelState = Define::LevelState::isFinish;
  for (int id = 1; id <= 60; ++id) Level("Cute", id)->levelState = Define::LevelState::isFinish;
  for (int id = 1; id <= 28; ++id) Level("Delightful", id)->levelState = Define::LevelState::isFinish;
  progress->SetGameModeLevelState("Delightful", 29, Define::LevelState::isFinish);
  Reopen();
  progress = DataGameProgress::Instance();
  ASSERT_EQ(control->GetPresentStar(), 150);
  ASSERT_FALSE(progress->GetGameModeData("Fashionable")->isLock);
  OpenLevel(1, 1);
  PlayToWin();
  ASSERT_TRUE(host.RunUntil([&] { return control->uitipscore->IsShow(); }, 300));
  host.RunSeconds(0.2);
  EXPECT_FALSE(control->uiTipTop->IsShow());
  EXPECT_EQ(control->GetPresentStar(), 150);
  EXPECT_FALSE(progress->GetGameModeData("Fashionable")->isLock);
}

}  // namespace
