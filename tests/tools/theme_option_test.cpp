// `mahjong --theme N`: the tile theme asked for is saved in the player's profile as the options dialog
// would save it (a new profile on a first start, the rest of an existing one kept), and a theme that
// does not exist is refused with a clear message before anything is stored.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/store/JsonRecord.h"
#include "game/progress/DataGameUser.h"
#include "game/themes/TileThemeTable.h"
#include "tests/support/StoreFile.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "app" / "mahjong";

struct GameRun {
  int code = -1;
  std::string output;
};

GameRun Mahjong(const std::filesystem::path& dir, const std::string& args) {
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kGame.string() +
                              "' --headless --quit-after 0.5 --data-dir '" + dir.string() + "' " + args +
                              " 2>&1";
  GameRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::optional<DataGameUserSave> Profile(const std::filesystem::path& dir) {
  testing_support::StoreFile store(dir);
  auto text = store.Text(DataGameUser::kSaveKey);
  DataGameUserSave p;
  if (!text || !engine::FromJsonText(*text, p)) return std::nullopt;
  return p;
}

class ThemeOption : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kGame));
    std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-theme-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(ThemeOption, EachThemeIsSavedAsTheChoiceOnAFirstStartAndOverAnExistingProfile) {
  std::optional<int> hints;
  for (int theme = TileThemeTable::kCount; theme >= 1; --theme) {
    const GameRun r = Mahjong(dir, "--theme " + std::to_string(theme));
    ASSERT_EQ(r.code, 0) << r.output;
    auto p = Profile(dir);
    ASSERT_TRUE(p) << theme;
    EXPECT_EQ(p->Theme, theme);
    // The first start's profile (with the day's login gift) is kept as it is by the later runs.
    if (hints) {
      EXPECT_EQ(p->Hints, *hints) << "the rest of the profile is the player's";
    }
    EXPECT_GE(p->Hints, DataGameUser::kNewProfileHints);
    hints = p->Hints;
  }
}

TEST_F(ThemeOption, AThemeThatDoesNotExistIsRefusedAndNothingIsStored) {
  const std::string past = std::to_string(TileThemeTable::kCount + 1);
  for (const std::string& bad : {std::string("0"), past, std::string("jade"), std::string("-1")}) {
    const GameRun r = Mahjong(dir, "--theme " + bad);
    EXPECT_EQ(r.code, 2) << bad;
    const std::string count = std::to_string(TileThemeTable::kCount);
    EXPECT_NE(r.output.find("--theme takes a tile theme 1.." + count + " (1 classic ivory, 2 jade"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.sqlite3")) << bad;
  }
}

}  // namespace
