/*
 * Checks the store of 20 modes with 60 levels each: its defaults, its saved text, the thresholds
 * of finished levels that open further modes, and the repair of stored lists. Most loading tests
 * take DefaultModes(), edit the copy, save it through GameSaveData and restart, so that the next
 * DataGameProgress::Instance() has to load and correct it. Finished levels are counted over all
 * modes together, and that count decides which modes open. Mode and level ids start at 1 while
 * list positions start at 0, so the two differ by one throughout.
 */
#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "game/progress/DataGameProgress.h"
#include "game/progress/GameSaveData.h"
#include "tests/game/ProgressFixture.h"

namespace {

using State = Define::LevelState;

class ModesTest : public ProgressTest {
 protected:
  // Stores the default list with the first `finished` levels (mode by mode) finished, then restarts.
  void StartWithFinished(int finished) {
    auto modes = DataGameProgress::DefaultModes();
    for (auto& mode : modes) {
      for (auto& level : mode.levels) {
        // Counts down across mode borders: 400 finishes six whole modes (360 levels) and the first
        // 40 of the seventh. Locked modes are filled too, and their isLock flag is left alone, so
        // opening them is up to the store when it loads.
        if (finished > 0) {
          level.levelState = State::isFinish;
          --finished;
        }
      }
    }
    // Must come before the restart, since the store reads the list when it is next created.
    GameSaveData::Instance()->Save(DataGameProgress::kSaveKey, modes);
    host.Restart();
    // Drops the messages logged so far, so that later log counts cover just the start under test.
    host.ClearLogs();
  }
  static std::set<std::string> OpenModes() {
    // A set, so comparisons depend on which modes are open and not on their order in the list.
    std::set<std::string> open;
    for (auto* mode : DataGameProgress::Instance()->GetAllDataGameModeList()) {
      if (!mode->isLock) open.insert(mode->gameModeName);
    }
    return open;
  }
};

// In id order: position i holds the mode with id i + 1. The tests also rely on this order to work
// out thresholds and the expected open modes.
const std::array<std::string, 20> kNames = {
    "Adorable", "Beautiful",  "Cute",    "Delightful", "Elegant",   "Fashionable", "Gorgeous",
    "Harmonic", "Immaculate", "Joyful",  "Kind",       "Lovely",    "Mysterious",  "Nimble",
    "Oceanic",  "Pretty",     "Queenly", "Romantic",   "Splendent", "Titanic"};

}  // namespace

TEST_F(ModesTest, FirstRunHasTwentyModesFiveOpenAndEveryLevelOpen) {
  auto* progress = DataGameProgress::Instance();
  auto modes = progress->GetAllDataGameModeList();
  ASSERT_EQ(modes.size(), 20u);
  int openLevels = 0;
  for (size_t i = 0; i < modes.size(); ++i) {
    SCOPED_TRACE(kNames[i]);
    EXPECT_EQ(modes[i]->id, static_cast<int>(i) + 1);
    EXPECT_EQ(modes[i]->gameModeName, kNames[i]);
    // The first three modes need nothing, then the threshold grows by 50: 50 for the fourth mode,
    // 150 for the sixth and 50 x 17 = 850 for the last.
    EXPECT_EQ(modes[i]->gameToUnLock, i < 3 ? 0 : 50 * (static_cast<int>(i) - 2));
    // The lock follows the position, so the fourth and fifth modes start open although their
    // thresholds are 50 and 100.
    EXPECT_EQ(modes[i]->isLock, i >= 5);
    EXPECT_EQ(modes[i]->levelNum, 60);
    ASSERT_EQ(modes[i]->levels.size(), 60u);
    for (auto& level : modes[i]->levels) openLevels += level.levelState == State::unLock;
  }
  EXPECT_EQ(openLevels, 1200);
  EXPECT_EQ(progress->CountFinishedLevels(), 0);

  // The unlock map: fifteen thresholds from 150, in insertion order; modes 4 and 5 have none.
  const auto& dic = progress->GetGameModeDic();
  ASSERT_EQ(dic.size(), 15u);
  for (size_t i = 0; i < dic.size(); ++i) {
    // Entry 0 is 150 for "Fashionable", the sixth mode, and entry 14 is 850 for "Titanic".
    EXPECT_EQ(dic[i].first, 150 + 50 * static_cast<int>(i));
    EXPECT_EQ(dic[i].second, kNames[i + 5]);
  }
  // The list is returned fresh, the records are the store's own.
  EXPECT_EQ(progress->GetAllDataGameModeList()[7], progress->GetGameModeData("Harmonic"));
}

TEST_F(ModesTest, FirstRunStoredTextIsTheCompactListWithIntegerStates) {
  DataGameProgress::Instance();
  std::string expected = "[";
  for (int m = 0; m < 20; ++m) {
    const int unlock = m < 3 ? 0 : 50 * (m - 2);
    expected += std::string(m ? "," : "") + "{\"id\":" + std::to_string(m + 1) + ",\"gameModeName\":\"" +
                kNames[m] + "\",\"gameToUnLock\":" + std::to_string(unlock) +
                ",\"isLock\":" + (m >= 5 ? "true" : "false") + ",\"levels\":[";
    for (int l = 1; l <= 60; ++l) {
      // State 1 is the stored form of unLock. Saved lists depend on this number, so renumbering
      // the enum would change what existing records mean.
      expected += std::string(l > 1 ? "," : "") + "{\"id\":" + std::to_string(l) + ",\"levelState\":1}";
    }
    expected += "],\"levelNum\":60}";
  }
  expected += "]";
  EXPECT_EQ(Stored("NormalDataGameModeSaveName"), expected);
}

TEST_F(ModesTest, ThresholdsReachedAtStartOpenTheirModesInOnePass) {
  struct Case {
    int finished;
    int opened;  // modes 6.. opened beyond the first five
  };
  // One below the first threshold, exactly on it, in the middle, and on the last. With 400
  // finished, the thresholds 150, 200, 250, 300, 350 and 400 are reached, which opens six modes.
  for (Case c : {Case{149, 0}, Case{150, 1}, Case{400, 6}, Case{850, 15}}) {
    SCOPED_TRACE(c.finished);
    StartWithFinished(c.finished);
    auto* progress = DataGameProgress::Instance();
    EXPECT_EQ(progress->CountFinishedLevels(), c.finished);
    std::set<std::string> expected(kNames.begin(), kNames.begin() + 5 + c.opened);
    EXPECT_EQ(OpenModes(), expected);
    // The openings go through the nested instance request, which finds this object under construction
    // (the first request records it, so only that one looks it up and logs).
    EXPECT_EQ(host.CountLog("[Singleton] Using instance already created: New Game Object"), c.opened ? 1 : 0);
    // The nested request during construction must not leave a second store object in the scene.
    EXPECT_EQ(host.runtime().scenes().FindObjectsOfType<DataGameProgress>().size(), 1u);
    // The opened modes are saved.
    host.Restart();
    EXPECT_EQ(OpenModes(), expected);
  }
}

TEST_F(ModesTest, TheWinThatMakes150OpensFashionableAndAReplayAddsNoStar) {
  StartWithFinished(149);
  auto* progress = DataGameProgress::Instance();
  EXPECT_TRUE(progress->GetGameModeData("Fashionable")->isLock);
  // At 149 no threshold is met, so the result is empty.
  EXPECT_FALSE(progress->GameModeUnlockedAt(progress->CountFinishedLevels()));

  // Level 30 of "Cute" is the first not finished (149 = 2 x 60 + 29).
  ASSERT_EQ(progress->GetGameLevelData("Cute", 30)->levelState, State::unLock);
  // The win has to be recorded before the count is taken, because the banner lookup is given the
  // new total of 150.
  progress->SetGameModeLevelState("Cute", 30, State::isFinish);
  progress->OpenNextLevel("Cute", 30);
  auto banner = progress->GameModeUnlockedAt(progress->CountFinishedLevels());
  ASSERT_TRUE(banner);
  EXPECT_EQ(*banner, "Fashionable");
  progress->OpenGameMode(*banner);
  EXPECT_FALSE(progress->GetGameModeData("Fashionable")->isLock);

  // Replaying a finished level keeps the count.
  progress->SetGameModeLevelState("Adorable", 1, State::isFinish);
  EXPECT_EQ(progress->CountFinishedLevels(), 150);
  progress->SetGameModeLevelState("Cute", 31, State::isFinish);
  // The total is now 151. The lookup answers on the exact threshold and not above it, so the
  // banner for a mode appears for one win and is not repeated by the next.
  EXPECT_FALSE(progress->GameModeUnlockedAt(progress->CountFinishedLevels()));

  host.Restart();
  EXPECT_FALSE(DataGameProgress::Instance()->GetGameModeData("Fashionable")->isLock);
  EXPECT_EQ(DataGameProgress::Instance()->CountFinishedLevels(), 151);
}

TEST_F(ModesTest, AStoredModeWithMoreThanSixtyLevelsIsCutBackAndOpened) {
  auto modes = DataGameProgress::DefaultModes();
  // Adds 15 finished levels beyond the 60 allowed. If they were counted, the total below would be
  // 15 instead of 0.
  for (int extra = 61; extra <= 75; ++extra) modes[2].levels.emplace_back(extra, State::isFinish);
  // Position 40 is level 41. It lies inside the first 60, so it must survive the cut and be opened
  // on load.
  modes[2].levels[40].levelState = State::isLock;
  GameSaveData::Instance()->Save(DataGameProgress::kSaveKey, modes);
  host.Restart();

  auto* progress = DataGameProgress::Instance();
  ASSERT_EQ(progress->GetGameModeData("Cute")->levels.size(), 60u);
  EXPECT_EQ(progress->GetGameLevelData("Cute", 41)->levelState, State::unLock);
  EXPECT_EQ(progress->GetGameLevelData("Cute", 61), nullptr);
  EXPECT_EQ(progress->CountFinishedLevels(), 0);  // the cut levels' stars are gone with them
  host.Restart();
  EXPECT_EQ(DataGameProgress::Instance()->GetGameModeData("Cute")->levels.size(), 60u);
}

TEST_F(ModesTest, LookupsAndSettersAtTheEdgesOfTheirRange) {
  auto* progress = DataGameProgress::Instance();
  const std::string key = DataGameProgress::kSaveKey;
  EXPECT_EQ(progress->GetGameModeData("adorable"), nullptr);  // case-sensitive
  EXPECT_EQ(progress->GetGameLevelData("Adorable", 61), nullptr);
  EXPECT_EQ(progress->GetGameLevelData("Adorable", 0), nullptr);
  EXPECT_EQ(progress->GetGameLevelData("Nobody", 1), nullptr);
  EXPECT_EQ(progress->GetGameLevelData("Adorable", 60)->id, 60);

  struct Case {
    const char* what;
    std::function<void()> call;
    // Whether the call is expected to write the list to storage, even if it changes nothing in it.
    bool saves;
  };
  // Calls with a level or mode that cannot be found return without saving, except OpenGameMode,
  // which saves even for an unknown name. Opening the level after 59 saves too, although level 60
  // is already open on a first run.
  const std::vector<Case> cases = {
      {"next of the last level", [&] { progress->OpenNextLevel("Adorable", 60); }, false},
      {"next of an unknown mode", [&] { progress->OpenNextLevel("Nobody", 1); }, false},
      {"next of level 0", [&] { progress->OpenNextLevel("Adorable", 0); }, false},
      {"next of level 59", [&] { progress->OpenNextLevel("Adorable", 59); }, true},
      {"state of level 61", [&] { progress->SetGameModeLevelState("Adorable", 61, State::isFinish); }, false},
      {"state of level 0", [&] { progress->SetGameModeLevelState("Adorable", 0, State::isFinish); }, false},
      {"state of an unknown mode", [&] { progress->SetGameModeLevelState("X", 1, State::isFinish); }, false},
      {"open an unknown mode", [&] { progress->OpenGameMode("Nobody"); }, true},
      {"open an open mode", [&] { progress->OpenGameMode("Adorable"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again before each call, so a save made by an earlier case cannot hide a missing one.
    MarkUnsaved(key);
    c.call();
    EXPECT_EQ(Stored(key) != "unsaved", c.saves);
  }
  // The rejected calls that tried to finish a level must not have added to the count.
  EXPECT_EQ(progress->CountFinishedLevels(), 0);
  EXPECT_EQ(
      host.CountLog("SetGameModeLevelState: level 61 is outside 1..60 of mode 'Adorable'; nothing changed",
                    engine::LogLevel::Error),
      1);
  EXPECT_EQ(host.CountLog("SetGameModeLevelState: level 0 is outside", engine::LogLevel::Error), 1);
}

TEST_F(ModesTest, OpenNextLevelOpensOnlyALockedLevel) {
  auto* progress = DataGameProgress::Instance();
  // Level locks only survive in a list edited after the passes; the next level of a win opens.
  progress->GetGameLevelData("Beautiful", 8)->levelState = State::isLock;
  // Level 9 is already finished, so a win on level 8 must leave it alone. Setting it to unLock
  // would take a finished level out of the count.
  progress->GetGameLevelData("Beautiful", 9)->levelState = State::isFinish;
  progress->OpenNextLevel("Beautiful", 7);
  progress->OpenNextLevel("Beautiful", 8);
  EXPECT_EQ(progress->GetGameLevelData("Beautiful", 8)->levelState, State::unLock);
  EXPECT_EQ(progress->GetGameLevelData("Beautiful", 9)->levelState, State::isFinish);
}

TEST_F(ModesTest, UnreadableListIsKeptAsideAndTheGameStartsFromDefaults) {
  // Well-formed JSON, but levelState is text where a number is stored, so the record fails on its
  // type and not on its syntax.
  const std::string bad = R"([{"id":1,"gameModeName":"Adorable","levels":[{"id":1,"levelState":"done"}]}])";
  Plant(DataGameProgress::kSaveKey, bad);
  host.Restart();
  auto* progress = DataGameProgress::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->GetAllDataGameModeList().size(), 20u);
  EXPECT_EQ(Stored("NormalDataGameModeSaveName.unreadable"), bad);
  EXPECT_EQ(host.CountLog("record 'NormalDataGameModeSaveName' could not be read", engine::LogLevel::Error),
            1);
  // The first 40 characters are enough to tell the two apart: after the name the defaults continue
  // with "gameToUnLock", while the planted text goes straight to "levels".
  EXPECT_EQ(Stored(DataGameProgress::kSaveKey).substr(0, 40), R"([{"id":1,"gameModeName":"Adorable","game)");
}

TEST_F(ModesTest, AStoredListMissingModesGetsThemBackAndKeepsItsProgress) {
  auto modes = DataGameProgress::DefaultModes();
  modes.resize(3);
  // Position 4 is level 5 of "Beautiful", one of the three modes kept, so its progress has to
  // outlast the repair.
  modes[1].levels[4].levelState = State::isFinish;
  GameSaveData::Instance()->Save(DataGameProgress::kSaveKey, modes);
  host.Restart();
  auto* progress = DataGameProgress::Instance();
  ASSERT_EQ(progress->GetAllDataGameModeList().size(), 20u);
  EXPECT_EQ(progress->GetAllDataGameModeList()[19]->gameModeName, "Titanic");
  EXPECT_EQ(progress->GetGameLevelData("Beautiful", 5)->levelState, State::isFinish);
  // "Elegant" is one of the 17 restored modes and the fifth in the list, so it must come back
  // open.
  EXPECT_FALSE(progress->GetGameModeData("Elegant")->isLock);
  EXPECT_EQ(host.CountLog("lacked 17 mode(s)", engine::LogLevel::Warning), 1);
}

// Restored modes go back to their place by id, so the first-five rule still opens modes 1 to 5 only.
TEST_F(ModesTest, RestoredModesTakeTheirPlaceByIdSoTheFirstFiveStayTheFirstFive) {
  struct Case {
    const char* name;
    std::vector<int> dropped;  // mode ids left out of the stored list
  };
  const Case cases[] = {
      {"mode 3 missing", {3}},
      {"the first mode missing", {1}},
      {"modes 2, 5 and 20 missing", {2, 5, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto modes = DataGameProgress::DefaultModes();
    std::erase_if(modes, [&](const DataGameModeSave& m) { return std::ranges::count(c.dropped, m.id) > 0; });
    // Marks level 2 of whichever mode is now first: "Beautiful" when mode 1 was dropped,
    // "Adorable" in the other cases. The count of 1 at the end shows that this progress was kept.
    modes.front().levels[1].levelState = State::isFinish;
    GameSaveData::Instance()->Save(DataGameProgress::kSaveKey, modes);
    host.Restart();
    auto list = DataGameProgress::Instance()->GetAllDataGameModeList();
    ASSERT_EQ(list.size(), 20u);
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->id, static_cast<int>(i) + 1) << list[i]->gameModeName;
      EXPECT_EQ(list[i]->gameModeName, kNames[i]);
    }
    // If mode 3 were put back at the end, the first five places would hold modes 1, 2, 4, 5 and 6,
    // and "Fashionable" would open with one level finished instead of 150.
    EXPECT_EQ(OpenModes(), (std::set<std::string>{"Adorable", "Beautiful", "Cute", "Delightful", "Elegant"}));
    EXPECT_EQ(DataGameProgress::Instance()->CountFinishedLevels(), 1);
  }
}
