/*
 * Takes a player's profile through simulated days and checks the login streak, the gift, the daily
 * tasks and the counters, both in memory and as saved text. One helper plays the home screen's
 * daily sequence, in which the order matters: the new streak selects the gift, and the new daily
 * number becomes the id of the three tasks. Days change through SetToday, and a restart makes the
 * profile load from the store again. References and pointers into the profile are therefore taken
 * anew after each restart.
 */
#include "game/progress/DailyLoginGift.h"
#include "game/progress/DataGameUser.h"
#include "tests/game/ProgressFixture.h"

namespace {

// Holds the daily sequence as a helper, so the profile's rules can be tested without building a
// screen.
class UserTest : public ProgressTest {
 protected:
  // What the home screen does on its first show of a new day; returns the hints the gift added.
  int FirstHomeShowOfTheDay() {
    auto* user = DataGameUser::Instance();
    // The stored login day is the guard: once it equals today, the sequence has run. The -1 cannot
    // be confused with a number of hints.
    if (engine::LocalClock::Shared().Now().day == user->GetDataGameUser().loginTime) return -1;
    const int before = user->GetDataGameUser().Hints;
    // SetEnterHomeTimes adds its argument, except that 0 resets the counter. The pair therefore
    // leaves exactly 1, whatever the day before ended with.
    user->SetEnterHomeTimes(0);
    user->SetEnterHomeTimes(1);
    // Must come before the gift, because it moves the streak on and Grant takes the streak as its
    // day. It also stores today, which closes the guard above.
    user->SetUserLoginTime();
    DailyLoginGift::Grant(user->GetContinuouseLoginTimes());
    // Raised before the task is built, so a new profile goes from 0 to 1 and its first tasks get
    // id 1.
    user->FinishDailyTimesPlus();
    const DataGameLevelSave task(user->GetDataGameUser().finishDailyTimes, Define::LevelState::unLock);
    user->SetUserEasyDailyTask(task);
    user->SetUserNormalDailyTask(task);
    user->SetUserHardDailyTask(task);
    return user->GetDataGameUser().Hints - before;
  }
  // Moves the clock to a day and starts a new run, as a player opening the game that day would.
  void OpenOn(int year, int month, int day) {
    // The day is set before the restart, so a profile created in the new run takes its starting
    // days from the new date.
    SetToday(year, month, day);
    host.Restart();
  }
};

}  // namespace

TEST_F(UserTest, NewProfileOnThe15thAndItsFirstHomeShow) {
  auto* user = DataGameUser::Instance();
  EXPECT_EQ(
      Stored("DataGameUserSave"),
      R"({"loginTime":14,"shareTime":14,"continuousLoginTimes":0,"shareTimes":0,"Hints":5,"Shuffle":0,)"
      R"("Theme":1,"enterHomeTimes":0,"finishDailyTimes":0,"dailyEasyTask":null,"dailyNormalTask":null,)"
      R"("dailyHardTask":null})");
  // The new profile was stored with the 14th as its login day, so the 15th counts as the next day:
  // the streak goes from 0 to 1 and the gift of day 1 takes the hints from 5 to 7.
  EXPECT_EQ(FirstHomeShowOfTheDay(), 2);
  const auto& save = user->GetDataGameUser();
  EXPECT_EQ(save.continuousLoginTimes, 1);
  EXPECT_EQ(save.loginTime, 15);
  EXPECT_EQ(save.Hints, 7);
  EXPECT_EQ(save.enterHomeTimes, 1);
  EXPECT_EQ(save.finishDailyTimes, 1);
  ASSERT_NE(user->GetUserHardDailyTask(), nullptr);
  EXPECT_EQ(Stored("DataGameUserSave"),
            R"({"loginTime":15,"shareTime":14,"continuousLoginTimes":1,"shareTimes":0,"Hints":7,"Shuffle":0,)"
            R"("Theme":1,"enterHomeTimes":1,"finishDailyTimes":1,"dailyEasyTask":{"id":1,"levelState":1},)"
            R"("dailyNormalTask":{"id":1,"levelState":1},"dailyHardTask":{"id":1,"levelState":1}})");
  // The same day again is not a new day.
  EXPECT_EQ(FirstHomeShowOfTheDay(), -1);
}

TEST_F(UserTest, NewProfileOnTheFirstOfAMonthStartsItsDaysAtZero) {
  // The starting days are today minus one with no step back into the previous month: 1 - 1 gives
  // 0, not 31.
  OpenOn(2024, 4, 1);
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().loginTime, 0);
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().shareTime, 0);
}

TEST_F(UserTest, SevenConsecutiveDaysGiveTheGiftTableAndTheEighthStartsAgain) {
  // Entry i is the gift for streak day i + 1; the last entry is day 1 again, after the wrap.
  const int expected[] = {2, 2, 5, 6, 6, 6, 10, 2};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i + 1);
    // The days run from the 20th to the 27th of one month, so no change of month affects the
    // streak here.
    OpenOn(2024, 3, 20 + i);
    EXPECT_EQ(FirstHomeShowOfTheDay(), expected[i]);
    EXPECT_EQ(DataGameUser::Instance()->GetContinuouseLoginTimes(), i < 7 ? i + 1 : 1);
  }
  // The hints add up over eight separate runs, so the total of 44 also shows that each day's gift
  // was saved.
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, 5 + 2 + 2 + 5 + 6 + 6 + 6 + 10 + 2);
}

TEST_F(UserTest, StreakCompareUsesDaysOfTheMonthOnly) {
  struct Case {
    int lastDay;
    int today;
    bool continues;
  };
  // The streak goes on when today is the last day plus one, or lies 27 to 30 below it: 28 to 1 is
  // 27 and continues, 27 to 1 is 26 and does not. The same day twice does not continue it either.
  const Case cases[] = {
      {31, 1, true},  {30, 1, true},   {29, 1, true},   {28, 1, true}, {14, 15, true}, {10, 12, false},
      {27, 1, false}, {15, 15, false}, {16, 15, false}, {29, 2, true},  // the 29th then the 2nd matches an
                                                                        // offset of 27
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lastDay) + " -> " + std::to_string(c.today));
    auto* user = DataGameUser::Instance();
    // From a streak of 3, going on gives 4 and starting over gives 1, so the two outcomes cannot
    // be confused.
    user->GetDataGameUser().continuousLoginTimes = 3;
    user->GetDataGameUser().loginTime = c.lastDay;
    // The month stays May for all pairs; its length, or that of the month before, plays no part in
    // the result.
    SetToday(2024, 5, c.today);
    user->SetUserLoginTime();
    EXPECT_EQ(user->GetContinuouseLoginTimes(), c.continues ? 4 : 1);
    EXPECT_EQ(user->GetDataGameUser().loginTime, c.today);
  }
  // The seventh day wraps to the first.
  auto* user = DataGameUser::Instance();
  user->GetDataGameUser().continuousLoginTimes = 7;
  user->GetDataGameUser().loginTime = 14;
  SetToday(2024, 5, 15);
  user->SetUserLoginTime();
  EXPECT_EQ(user->GetContinuouseLoginTimes(), 1);
}

TEST_F(UserTest, TheGiftOutsideDaysOneToSevenAddsNothing) {
  auto* user = DataGameUser::Instance();
  // The values just outside the table on both sides, and a negative one. Grant returns an empty
  // result for them.
  for (int day : {0, 8, -1}) {
    EXPECT_FALSE(DailyLoginGift::Grant(day));
  }
  EXPECT_EQ(user->GetDataGameUser().Hints, 5);
  // A successful Grant returns the caption and adds the hints in the same call, so these two lines
  // take the stock from 5 to 20.
  EXPECT_EQ(*DailyLoginGift::Grant(7), "+ 10");
  EXPECT_EQ(*DailyLoginGift::Grant(3), "+ 5");
  EXPECT_EQ(user->GetDataGameUser().Hints, 20);
}

TEST_F(UserTest, CountersAndStockEachSaveAtOnce) {
  auto* user = DataGameUser::Instance();
  // Writing through this reference changes only memory; the value reaches the store with the next
  // method that saves. It must not be used after the restart below.
  auto& save = user->GetDataGameUser();

  // The daily number runs from 1 to 120 and then returns to 1, not to 0: 119 becomes 120, and 120
  // becomes 1.
  save.finishDailyTimes = 119;
  user->FinishDailyTimesPlus();
  EXPECT_EQ(save.finishDailyTimes, 120);
  user->FinishDailyTimesPlus();
  EXPECT_EQ(save.finishDailyTimes, 1);

  user->SetEnterHomeTimes(1);
  user->SetEnterHomeTimes(1);
  EXPECT_EQ(user->GetEnterHomeTimes(), 2);
  user->SetEnterHomeTimes(0);
  EXPECT_EQ(user->GetEnterHomeTimes(), 0);

  save.Hints = 1;
  user->AddUserHints(-1);
  EXPECT_EQ(save.Hints, 0);
  user->AddUserShuffle(2);
  user->SetUserTheme(3);

  // The new profile's share day is the 14th and today is the 15th, so sharing is open until today
  // is stored as the share day.
  EXPECT_TRUE(user->CanShare());
  user->SetUserShareTime();
  EXPECT_FALSE(user->CanShare());

  // No explicit save comes before this, so the values read back show that the methods stored them.
  host.Restart();
  const auto& back = DataGameUser::Instance()->GetDataGameUser();
  EXPECT_EQ(back.finishDailyTimes, 1);
  EXPECT_EQ(back.Hints, 0);
  EXPECT_EQ(back.Shuffle, 2);
  EXPECT_EQ(back.Theme, 3);
  EXPECT_EQ(back.shareTime, 15);
  EXPECT_EQ(back.shareTimes, 1);
}

TEST_F(UserTest, DailyTasksAreReplacedFinishedAndRefusedWhileAbsent) {
  auto* user = DataGameUser::Instance();
  EXPECT_EQ(user->GetUserEasyDailyTask(), nullptr);
  // With no task set, the call logs an error and creates nothing; the easy task is still null
  // after the restart at the end.
  user->FinishEasyDailyTaskState();
  EXPECT_EQ(
      host.CountLog("DataGameUser: no easy daily task to finish; nothing changed", engine::LogLevel::Error),
      1);
  user->SetUserNormalDailyTask(DataGameLevelSave(42, Define::LevelState::unLock));
  user->FinishNormalDailyTaskState();
  host.Restart();
  user = DataGameUser::Instance();
  ASSERT_NE(user->GetUserNormalDailyTask(), nullptr);
  EXPECT_EQ(user->GetUserNormalDailyTask()->id, 42);
  EXPECT_EQ(user->GetUserNormalDailyTask()->levelState, Define::LevelState::isFinish);
  EXPECT_EQ(user->GetUserEasyDailyTask(), nullptr);
}

TEST_F(UserTest, UnreadableProfileIsKeptAsideAndANewOneStarts) {
  // Hints has the wrong type, which makes the whole record unreadable: the valid loginTime of 3 is
  // given up as well and becomes 14.
  const std::string bad = R"({"loginTime":3,"Hints":"many"})";
  Plant("DataGameUserSave", bad);
  host.Restart();
  const auto& save = DataGameUser::Instance()->GetDataGameUser();
  EXPECT_EQ(save.Hints, 5);
  EXPECT_EQ(save.loginTime, 14);
  EXPECT_EQ(Stored("DataGameUserSave.unreadable"), bad);
  EXPECT_EQ(host.CountLog("record 'DataGameUserSave' could not be read", engine::LogLevel::Error), 1);
  // A readable profile with members missing keeps the creation values of the missing ones.
  Plant("DataGameUserSave", R"({"Hints":9,"extra":true})");
  host.Restart();
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, 9);
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Theme, 1);
  // The readable profile made no backup of its own, so the earlier one is untouched.
  EXPECT_EQ(Stored("DataGameUserSave.unreadable"), bad);
}
