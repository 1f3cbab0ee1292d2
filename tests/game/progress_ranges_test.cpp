// Stored numbers outside their range (an edited or damaged file): each is logged with its key and field
// and put back to its default, the stored text is kept under the backup key, the rest of the record stays.
#include <functional>

#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataStatistics.h"
#include "game/progress/GameSaveData.h"
#include "tests/game/ProgressFixture.h"

namespace {

using State = Define::LevelState;

// One row of the table. The three callbacks run late: plant after the store has been emptied,
// repaired and keptRest after each of the two starts. They therefore look their owner up through
// Instance() at the call, and must not hold a reference to a record from an earlier run.
struct RangeCase {
  const char* key;
  // A zero-based path inside the record: "[4].levels[9].id" is the id of the fifth mode's tenth
  // level. The test searches the log for this text between quotes, so it has to match exactly.
  const char* field;                   // as the log line names it
  std::function<std::string()> plant;  // the stored text, one number out of range
  std::function<int()> repaired;       // the number as the owner holds it after the start
  int want;                            // its default
  // Where this value was planted away from its default, the check also shows that the record was
  // repaired in place and not replaced whole by a new one.
  std::function<bool()> keptRest;      // another value of the same record, kept as stored
};

template <class T>
std::string Text(const T& record) {
  return engine::ToJsonText(record);
}

// Starts from the default list of modes, adds the mark that ModesKept looks for, and lets the row
// damage one number last. A row that changed modes[1].levels[4] would overwrite the mark.
std::string Modes(const std::function<void(std::vector<DataGameModeSave>&)>& change) {
  auto modes = DataGameProgress::DefaultModes();
  // Index 1 is "Beautiful" and index 4 is its level 5, so this is the level ModesKept asks for by
  // name and number.
  modes[1].levels[4].levelState = State::isFinish;
  change(modes);
  return Text(modes);
}
DataGameProgress& Progress() {
  return *DataGameProgress::Instance();
}
// The finished level shows that stored progress survived, and the count of 20 shows that the
// repair of one mode dropped none of the others.
bool ModesKept() {
  return Progress().GetGameLevelData("Beautiful", 5)->levelState == State::isFinish &&
         Progress().GetAllDataGameModeList().size() == 20u;
}

// Builds a profile whose Hints of 12 and Shuffle of 3 both differ from the defaults 5 and 0, so a
// profile that was merely created anew cannot pass for a kept one.
std::string User(const std::function<void(DataGameUserSave&)>& change) {
  DataGameUserSave user(9, 12, 3);
  user.finishDailyTimes = 40;
  // Two rows write through dailyEasyTask, so the task has to exist before change runs. The row
  // that plants id -40 expects 40 back.
  user.dailyEasyTask = DataGameLevelSave(40, State::unLock);
  change(user);
  return Text(user);
}
DataGameUserSave& Profile() {
  return DataGameUser::Instance()->GetDataGameUser();
}
// Rows that damage Shuffle or finishDailyTimes cannot use this check, as it reads both; they bring
// one of their own.
bool UserKept() {
  return Profile().Shuffle == 3 && Profile().finishDailyTimes == 40;
}

// The 7 is the mark for the other rows. The row that damages this same number overwrites it with
// 21 and checks a quest in another list instead.
std::string Quests(const std::function<void(std::vector<std::vector<DataGameAchievementSave>>&)>& change) {
  auto lists = DataGameAchievement::DefaultLevelQuests();
  lists[2][1].currentAmount = 7;
  change(lists);
  return Text(lists);
}

// Each row damages one number of an otherwise valid record. Several rows share a key, and Theme
// and levelState appear twice, once below the range and once above it.
std::vector<RangeCase> Cases() {
  const char* modes = DataGameProgress::kSaveKey;
  const char* user = DataGameUser::kSaveKey;
  // A default can depend on the place of the number: the ids at index 0, 2 and 9 return to 1, 3
  // and 10. The two day fields return to 14, the day before the fixture's 15th.
  return {
      {modes, "[0].id", [] { return Modes([](auto& m) { m[0].id = -5; }); },
       [] { return Progress().GetGameModeData("Adorable")->id; }, 1, ModesKept},
      {modes, "[2].id", [] { return Modes([](auto& m) { m[2].id = 2000000000; }); },
       [] { return Progress().GetGameModeData("Cute")->id; }, 3, ModesKept},
      {modes, "[5].gameToUnLock", [] { return Modes([](auto& m) { m[5].gameToUnLock = -50; }); },
       [] { return Progress().GetGameModeData("Fashionable")->gameToUnLock; }, 150, ModesKept},
      {modes, "[3].levelNum", [] { return Modes([](auto& m) { m[3].levelNum = 0; }); },
       [] { return Progress().GetGameModeData("Delightful")->levelNum; }, 60, ModesKept},
      {modes, "[0].levels[0].levelState",
       [] { return Modes([](auto& m) { m[0].levels[0].levelState = static_cast<State>(-1); }); },
       [] { return static_cast<int>(Progress().GetGameLevelData("Adorable", 1)->levelState); }, 1, ModesKept},
      {modes, "[0].levels[0].levelState",
       [] { return Modes([](auto& m) { m[0].levels[0].levelState = static_cast<State>(7); }); },
       [] { return static_cast<int>(Progress().GetGameLevelData("Adorable", 1)->levelState); }, 1, ModesKept},
      {modes, "[4].levels[9].id", [] { return Modes([](auto& m) { m[4].levels[9].id = 0; }); },
       [] { return Progress().GetGameLevelData("Elegant", 10)->id; }, 10, ModesKept},
      {user, "Hints", [] { return User([](auto& u) { u.Hints = -5; }); }, [] { return Profile().Hints; }, 5,
       UserKept},
      {user, "Theme", [] { return User([](auto& u) { u.Theme = -5; }); }, [] { return Profile().Theme; }, 1,
       UserKept},
      {user, "Theme", [] { return User([](auto& u) { u.Theme = 4; }); }, [] { return Profile().Theme; }, 1,
       UserKept},
      {user, "Shuffle", [] { return User([](auto& u) { u.Shuffle = -1; }); },
       [] { return Profile().Shuffle; }, 0, [] { return Profile().Hints == 12; }},
      {user, "continuousLoginTimes", [] { return User([](auto& u) { u.continuousLoginTimes = 8; }); },
       [] { return Profile().continuousLoginTimes; }, 0, UserKept},
      {user, "loginTime", [] { return User([](auto& u) { u.loginTime = 32; }); },
       [] { return Profile().loginTime; }, 14, UserKept},
      {user, "shareTime", [] { return User([](auto& u) { u.shareTime = -1; }); },
       [] { return Profile().shareTime; }, 14, UserKept},
      {user, "shareTimes", [] { return User([](auto& u) { u.shareTimes = -2; }); },
       [] { return Profile().shareTimes; }, 0, UserKept},
      {user, "enterHomeTimes", [] { return User([](auto& u) { u.enterHomeTimes = -1; }); },
       [] { return Profile().enterHomeTimes; }, 0, UserKept},
      {user, "finishDailyTimes", [] { return User([](auto& u) { u.finishDailyTimes = 121; }); },
       [] { return Profile().finishDailyTimes; }, 0, [] { return Profile().Shuffle == 3; }},
      {user, "dailyEasyTask.levelState",
       [] { return User([](auto& u) { u.dailyEasyTask->levelState = static_cast<State>(5); }); },
       [] { return static_cast<int>(Profile().dailyEasyTask->levelState); }, 1, UserKept},
      {user, "dailyEasyTask.id", [] { return User([](auto& u) { u.dailyEasyTask->id = -40; }); },
       [] { return Profile().dailyEasyTask->id; }, 40, UserKept},
      {DataStatistics::kSaveKey, "playtimes",
       [] { return std::string(R"({"isRated":true,"playtimes":-1,"wintimes":4})"); },
       [] { return DataStatistics::Instance()->playTimes(); }, 0,
       [] { return DataStatistics::Instance()->winTimes() == 4 && DataStatistics::Instance()->isRated(); }},
      {DataStatistics::kSaveKey, "wintimes",
       [] { return std::string(R"({"isRated":false,"playtimes":9,"wintimes":-7})"); },
       [] { return DataStatistics::Instance()->winTimes(); }, 0,
       [] { return DataStatistics::Instance()->playTimes() == 9; }},
      {"20243", "dayRecords[2]",
       [] {
         // The key "20243" is the year 2024 followed by the month 3. It must be the fixture's
         // current month, because the repaired number is read through thisMonthSave().
         DataDailyChallengeSave month(2024, 3, 31);
         // Index 0 is day 1, which keptRest asks for as GetStateByDateTime(3, 1); the damaged
         // index 2 is therefore the 3rd of March.
         month.dayRecords[0] = 1;
         month.dayRecords[2] = -3;
         return Text(month);
       },
       [] { return DataDailyChallenge::Instance()->thisMonthSave().dayRecords[2]; }, 0,
       [] { return DataDailyChallenge::Instance()->GetStateByDateTime(3, 1) == 1; }},
      {DataGameAchievement::kFirstTryKey, "currentAmount",
       [] {
         auto quest = DataGameAchievement::DefaultFirstTry();
         quest.currentAmount = -2;
         return Text(quest);
       },
       [] { return DataGameAchievement::Instance()->dataFirstTry.currentAmount; }, 0,
       [] { return DataGameAchievement::Instance()->dataFirstTry.title == "First try"; }},
      {DataGameAchievement::kLevelKey, "[0][0].targetAmount",
       [] { return Quests([](auto& q) { q[0][0].targetAmount = 0; }); },
       [] { return DataGameAchievement::Instance()->dataLevel[0][0].targetAmount; }, 10,
       [] { return DataGameAchievement::Instance()->dataLevel[2][1].currentAmount == 7; }},
      {DataGameAchievement::kLevelKey, "[1][3].rewardAmount",
       [] { return Quests([](auto& q) { q[1][3].rewardAmount = -1; }); },
       [] { return DataGameAchievement::Instance()->dataLevel[1][3].rewardAmount; }, 5,
       [] { return DataGameAchievement::Instance()->dataLevel[2][1].currentAmount == 7; }},
      {DataGameAchievement::kLevelKey, "[2][1].currentAmount",
       [] { return Quests([](auto& q) { q[2][1].currentAmount = 21; }); },
       [] { return DataGameAchievement::Instance()->dataLevel[2][1].currentAmount; }, 0,
       [] { return DataGameAchievement::Instance()->dataLevel[0][0].targetAmount == 10; }},
  };
}

class RangesTest : public ProgressTest {};

// The whole table runs in one test, so a round has to remove what the round before left behind.
// Within a round the order is plant, start, clear the logs, then read the owner.
TEST_F(RangesTest, AnOutOfRangeNumberIsLoggedRepairedToItsDefaultAndTheStoredTextKept) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(std::string(c.key) + " " + c.field);
    // Without this, the backup of an earlier row with the same key would still be in the store
    // when this row's text is read.
    engine::PlayerPrefs::Get().DeleteAll();
    // Held in a variable because the backup is compared with it character for character.
    const std::string stored = c.plant();
    Plant(c.key, stored);
    host.Restart();
    // The owner loads on its first use, which comes in c.repaired() below, so clearing the logs
    // here does not lose the warning that is counted later.
    host.ClearLogs();

    // Has to come before the checks of the backup and the log: this call makes the owner load, and
    // loading is what repairs, keeps the text and logs.
    EXPECT_EQ(c.repaired(), c.want);
    EXPECT_TRUE(c.keptRest());
    EXPECT_EQ(Stored(std::string(c.key) + ".unreadable"), stored);
    EXPECT_EQ(host.CountLog("record '" + std::string(c.key) + "' field '" + c.field + "'",
                            engine::LogLevel::Warning),
              1);

    // The repair was saved: the next start finds nothing to repair and keeps no second copy.
    host.Restart();
    host.ClearLogs();
    EXPECT_EQ(c.repaired(), c.want);
    EXPECT_TRUE(c.keptRest());
    // Matches a message about any field of any record, so a second number left out of range by the
    // repair would be noticed too.
    EXPECT_EQ(host.CountLog("field '"), 0);
    // The store was not emptied between the two starts, so the first copy is still there, and a
    // further one is looked for under the numbered key.
    EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(std::string(c.key) + ".unreadable.2"));
  }
}

// The counterpart of the table, one step inside each limit: Theme 3 against 4,
// continuousLoginTimes 7 against 8, finishDailyTimes 120 against 121, loginTime 31 against 32.
TEST_F(RangesTest, NumbersAtTheEdgesOfTheirRangesAreKeptAsStored) {
  // A stored 0 for Hints is valid and must not be taken for a missing value, which would bring
  // back the 5 of a new profile.
  DataGameUserSave user(0, 0, 0);
  user.Theme = 3;
  user.continuousLoginTimes = 7;
  user.finishDailyTimes = 120;
  user.loginTime = 31;
  Plant(DataGameUser::kSaveKey, Text(user));
  auto modes = DataGameProgress::DefaultModes();
  // The last level of the last mode, read back below as level 60 of "Titanic".
  modes[19].levels[59].levelState = State::isFinish;
  Plant(DataGameProgress::kSaveKey, Text(modes));
  host.Restart();
  host.ClearLogs();
  EXPECT_EQ(Profile().Theme, 3);
  EXPECT_EQ(Profile().Hints, 0);
  EXPECT_EQ(Profile().continuousLoginTimes, 7);
  EXPECT_EQ(Profile().finishDailyTimes, 120);
  EXPECT_EQ(Profile().loginTime, 31);
  EXPECT_EQ(Progress().GetGameLevelData("Titanic", 60)->levelState, State::isFinish);
  // Stands after the reads above because both owners must have loaded before an empty count means
  // anything.
  EXPECT_EQ(host.CountLog("field '"), 0);
  EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(std::string(DataGameUser::kSaveKey) + ".unreadable"));
}

}  // namespace
