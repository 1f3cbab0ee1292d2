#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/board/BoardComponents.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UILoadingScene.h"
#include "game/rules/LevelLine.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;

namespace {

// A test calls UseFixtureResources before Write, since dir is empty until then. A test that skips
// it reads the regular resources.
class LevelDataTest : public ::testing::Test {
 protected:
  void UseFixtureResources() {
    dir = host.dataDir() / "res";
    std::filesystem::create_directories(dir / "Level/normal");
    std::filesystem::create_directories(dir / "Level/daily");
    engine::Paths::SetResourcesDirOverride(dir);
  }
  // The override is set through a static call and would outlast this fixture, so it is cleared
  // even for tests that never set it.
  void TearDown() override { engine::Paths::SetResourcesDirOverride({}); }
  void Write(const std::string& rel, const std::string& text) {
    // Binary mode keeps the \r\n and \n bytes exactly as given; text mode could translate them on
    // some platforms.
    std::ofstream(dir / rel, std::ios::binary) << text;
  }

  TestHost host;
  std::filesystem::path dir;
};

}  // namespace

TEST_F(LevelDataTest, ChaptersFollowLoadOrderAndLevelsTheNonEmptyLines) {
  UseFixtureResources();
  // Two levels in five lines: "1,01" is level 1, the three blank lines count for nothing, and
  // "0110,,1" is level 2.
  Write("Level/normal/A.txt", "1,01\r\n\r\n\n0110,,1\n");
  Write("Level/normal/C.txt", "11\n");
  auto* data = DataLevelCsv::Instance();
  data->InitData("normal", "A");
  data->InitData("normal", "B");  // missing: an empty chapter keeps C at number 3
  data->InitData("normal", "C");
  data->InitData("rotate", "A");  // any other kind stores nothing
  ASSERT_EQ(data->normalLevelData.size(), 3u);
  EXPECT_TRUE(data->dailyLevelData.empty());
  EXPECT_EQ(host.CountLog("DataLevelCsv InitData dataName = B"), 1);
  EXPECT_EQ(host.CountLog("level file 'B' is missing", engine::LogLevel::Error), 1);

  EXPECT_EQ(data->GetLevelData("normal", 1, 1), (game::LevelRows{{1}, {0, 1}}));
  auto second = data->GetLevelData("normal", 1, 2);  // the blank lines did not shift the numbering
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0], (game::LevelRow{0, 1, 1, 0}));
  EXPECT_TRUE(second[1].empty());
  EXPECT_EQ(second[2], (game::LevelRow{1}));
  EXPECT_EQ(data->GetLevelData("normal", 3, 1), (game::LevelRows{{1, 1}}));

  // In order: a chapter past the end, chapter 0, the empty chapter left by the missing file, a
  // level past the end, level 0, a kind with nothing loaded, and a kind that is never stored.
  struct Case {
    std::string type;
    int chapter, level;
  } refused[] = {{"normal", 4, 1}, {"normal", 0, 1}, {"normal", 2, 1}, {"normal", 1, 3},
                 {"normal", 1, 0}, {"daily", 1, 1},  {"rotate", 1, 1}};
  for (const Case& c : refused) {
    // Clearing the log per case makes the count of 1 belong to this request alone.
    host.ClearLogs();
    EXPECT_TRUE(data->GetLevelData(c.type, c.chapter, c.level).empty()) << c.type << c.chapter << c.level;
    EXPECT_EQ(host.CountLog("GetLevelData chapter = " + std::to_string(c.chapter) +
                                ", level = " + std::to_string(c.level),
                            engine::LogLevel::Error),
              1);
  }
}

TEST_F(LevelDataTest, ADamagedLineLoadsEmptyAndNamesFileLevelAndField) {
  UseFixtureResources();
  // Level 2 breaks at the x in "0x1", which is field 1 counted from 0. Level 1 of the same file
  // must still load.
  Write("Level/daily/D.txt", "11,01\n10,0x1,1\n");
  auto* data = DataLevelCsv::Instance();
  data->InitData("daily", "D");
  EXPECT_EQ(data->GetLevelData("daily", 1, 1).size(), 2u);
  EXPECT_TRUE(data->GetLevelData("daily", 1, 2).empty());
  EXPECT_EQ(host.CountLog("Level/daily/D level 2, field 1", engine::LogLevel::Error), 1);
}

// Lines that outgrow the grid, or read but cannot make a board, load empty with an error line naming the
// file, the level and why; the good levels around them load as they are.
TEST_F(LevelDataTest, LinesBeyondTheGridOrWithoutABoardLoadEmptyAndAreNamed) {
  UseFixtureResources();
  // Every cell of every board field set to 1: 144 fields of 36 cells give 5184 tiles. The line has
  // exactly the allowed length, so it parses and is refused only for its tile count.
  const std::string full = [] {
    std::string row(36, '1'), line = row;
    for (int f = 1; f < game::LevelLine::kBoardFields; ++f) line += "," + row;
    return line;
  }();
  const std::vector<std::string> bad = {
      std::string(1000000, '1'),  // level 2
      "1,1" + std::string(1000000, ','),
      "1012,1",
      "0,0,0",
      ",01",
      full,  // level 7
  };
  std::string text = "11\n";
  for (const std::string& line : bad) text += line + "\n";
  text += "0101\n";  // level 8
  Write("Level/normal/Z.txt", text);
  auto* data = DataLevelCsv::Instance();
  data->InitData("normal", "Z");
  EXPECT_EQ(data->GetLevelData("normal", 1, 1), (game::LevelRows{{1, 1}}));
  EXPECT_EQ(data->GetLevelData("normal", 1, 8), (game::LevelRows{{0, 1, 0, 1}}));
  // The second reason follows from the length limit of 144 * 36 cells plus 143 commas, 5327
  // characters. In "1,1,,,..." the first 5327 characters hold 5325 commas, so the first character
  // too many lies in field 5325 at column 0.
  const std::vector<std::string> reasons = {"field 0 holds more than 36 cells",
                                            "field 5325, column 0: the line is longer than 5327",
                                            "field 0 holds the cell 2",
                                            "no tiles",
                                            "a single tile",
                                            "5184 tiles"};
  for (std::size_t i = 0; i < bad.size(); ++i) {
    // The bad lines start at level 2 because "11" is level 1.
    const int level = static_cast<int>(i) + 2;
    // The error is expected after this clear, so a bad line is reported when its level is
    // requested, not just when the file is loaded.
    host.ClearLogs();
    EXPECT_TRUE(data->GetLevelData("normal", 1, level).empty()) << level;
    EXPECT_EQ(host.CountLog("Level/normal/Z level " + std::to_string(level) + ", " + reasons[i],
                            engine::LogLevel::Error),
              1)
        << level;
  }
}

TEST_F(LevelDataTest, TheLoadingSceneCountsUpAndStartsTheMainScene) {
  RegisterBoardComponents();
  auto& scenes = host.runtime().scenes();
  bool mainStarted = false;
  scenes.Register("MainScene", [&](engine::Scene& s) {
    mainStarted = true;
    s.CreateRoot("Canvas");
  });
  scenes.Register("LoadingScene",
                  [](engine::Scene&) { engine::Template::Instantiate("Prefabs/UILoadingScene", nullptr); });
  scenes.LoadScene("LoadingScene");
  host.RunFrames(1);
  ASSERT_NE(host.Find("UILoadingScene"), nullptr);
  engine::Node* text = host.Find("UILoadingScene/Panel/Progress");
  ASSERT_NE(text, nullptr);

  // The text as each frame ends (after the loader's end-of-frame step, before the scene switch).
  std::vector<std::string> shown;
  // The coroutine reaches its captures through this lambda object, so the lambda stays a named
  // local that outlives the frames resuming it.
  auto watch = [&]() -> engine::Routine {
    for (;;) {
      co_await engine::EndOfFrame();
      // Once the scene has switched the node is gone; the lookup then gives null and the routine
      // simply keeps waiting.
      if (engine::Node* t = host.Find("UILoadingScene/Panel/Progress")) {
        // Only changes are recorded, so a text that stays up for several frames appears once in
        // the expected list.
        if (shown.empty() || shown.back() != t->text->text) shown.push_back(t->text->text);
      }
    }
  };
  host.runtime().scheduler().Run(watch());
  host.RunUntil([&] { return mainStarted; }, 30);
  EXPECT_TRUE(mainStarted);
  EXPECT_EQ(host.Find("UILoadingScene"), nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"10%", "20%", "30%", "40%", "50%", "60%", "70%", "100%"}));
  EXPECT_EQ(engine::Log::Filter(), engine::LogLevel::Error);

  // Every pack was read, in order, and the lines came in order.
  auto* data = DataLevelCsv::Instance();
  EXPECT_EQ(data->normalLevelData.size(), 20u);
  EXPECT_EQ(data->dailyLevelData.size(), 3u);
  for (auto& chapter : data->normalLevelData) EXPECT_EQ(chapter.size(), 60u);
  for (auto& chapter : data->dailyLevelData) EXPECT_EQ(chapter.size(), 124u);
  auto novice = engine::Resources::LoadText("Level/normal/1.Novice");
  ASSERT_TRUE(novice);
  // Chapters hold the raw lines of the file, so they can be compared with SplitFile directly,
  // without parsing.
  EXPECT_EQ(data->normalLevelData[0][0], game::LevelLine::SplitFile(*novice)[0]);
  // With 20 normal chapters loaded, 21 is the first number past the end.
  EXPECT_TRUE(data->GetLevelData("normal", 21, 1).empty());

  std::vector<std::string> lines;
  for (auto& l : host.logs()) {
    // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
    // test.
    if (l.text.rfind("DataLevelCsv InitData", 0) == 0 || l.text.rfind("result.progress", 0) == 0 ||
        l.text.rfind("Load MainScene", 0) == 0) {
      lines.push_back(l.text);
    }
  }
  // The load is ready (0.9) at the end of the frame it was asked in: "100%" is set as activation is allowed.
  ASSERT_EQ(lines.size(), 23u + 2u + 1u);
  EXPECT_EQ(lines[0], "DataLevelCsv InitData dataName = 1.Novice");
  // 20 normal packs and 3 daily ones fill indexes 0 to 22, so the last daily pack sits at 22 and
  // the progress lines follow.
  EXPECT_EQ(lines[22], "DataLevelCsv InitData dataName = 3.dailylv3");
  EXPECT_EQ(lines[23], "result.progress: 0, progress: 0");
  // Only the start of the line is compared, so whatever digits follow 27 do not matter.
  EXPECT_EQ(lines[24].rfind("result.progress: 0.9, progress: 27", 0), 0u);
  EXPECT_EQ(lines[25], "Load MainScene Complete!");
}
