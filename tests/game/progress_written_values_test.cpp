// Every number the game itself writes into the profile survives a reload untouched: the range repair
// that runs at every start must never take a value the game wrote for damage. The values come from the
// game's own writers: the calendar's level and difficulty of every date of a leap year, the home screen's
// daily counter over its whole cycle, the login and share days of every day of a month, the tasks
// finished or not.
#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "engine/store/JsonRecord.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/UIDailyChallenge.h"
#include "tests/game/ProgressFixture.h"

namespace {

using State = Define::LevelState;

// The task numbers the calendar writes into each of the three slots (easy, normal, hard), in order.
std::array<std::vector<int>, 3> CalendarTasks() {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // 2024
  std::array<std::set<int>, 3> seen;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= kDays[month - 1]; ++day) {
      const int slot = UIDailyChallenge::DifficultyOfMonth(month) - 1;
      seen[static_cast<size_t>(slot)].insert(UIDailyChallenge::DailyLevelNumber(month, day));
    }
  }
  std::array<std::vector<int>, 3> tasks;
  for (size_t i = 0; i < 3; ++i) tasks[i].assign(seen[i].begin(), seen[i].end());
  return tasks;
}

class WrittenValuesTest : public ProgressTest {};

TEST_F(WrittenValuesTest, EveryProfileValueTheGameWritesSurvivesAReloadUntouched) {
  const auto tasks = CalendarTasks();
  ASSERT_EQ(tasks[0].back(), 123) << "30 April, the last day of the easy third";
  ASSERT_EQ(tasks[2].back(), 124) << "31 December, the last day of the hard third";
  size_t rounds = static_cast<size_t>(DataGameUser::kDailyTimesWrap) + 3;  // the counter wraps once
  for (const auto& slot : tasks) rounds = std::max(rounds, slot.size());

  for (size_t r = 0; r < rounds; ++r) {
    const int day = static_cast<int>(r % 31) + 1;
    SetToday(2024, 1, day);
    host.Restart();
    DataGameUser& user = *DataGameUser::Instance();
    // What one day of play writes: the home screen's new day, then the calendar's pick of a date.
    user.SetUserLoginTime();
    user.SetUserShareTime();
    user.FinishDailyTimesPlus();
    const int counter = user.GetDataGameUser().finishDailyTimes;
    auto pick = [&](size_t slot) {
      const auto& list = tasks[slot];
      return DataGameLevelSave(list.empty() ? counter : list[r % list.size()], State::unLock);
    };
    user.SetUserEasyDailyTask(r % 4 == 3 ? DataGameLevelSave(counter, State::unLock) : pick(0));
    user.SetUserNormalDailyTask(pick(1));
    user.SetUserHardDailyTask(pick(2));
    if (r % 2 == 1) user.FinishEasyDailyTaskState();
    if (r % 3 == 1) user.FinishHardDailyTaskState();
    const std::string written = engine::ToJsonText(user.GetDataGameUser());

    host.Restart();
    host.ClearLogs();
    const std::string reloaded = engine::ToJsonText(DataGameUser::Instance()->GetDataGameUser());
    SCOPED_TRACE("round " + std::to_string(r) + ": " + written);
    EXPECT_EQ(reloaded, written);
    EXPECT_EQ(host.CountLog("field '"), 0);
    EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(std::string(DataGameUser::kSaveKey) + ".unreadable"));
    if (HasFailure()) break;  // one round's report is enough
  }
}

}  // namespace
