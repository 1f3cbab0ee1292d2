// The whole `mahjong` program as a maintainer runs it: refused arguments, the log level given on the
// command line, and screenshots of a real (offscreen) window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "tests/app/ProgramRun.h"

namespace apptest {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// Headless runs: nothing but the program itself. Leak checks stay on.
const Env kHeadless = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("mahjong-program-");
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(std::filesystem::exists(MahjongProgram())) << MahjongProgram();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path WriteScript(const std::string& name, const std::string& text) {
    std::filesystem::path file = dir_ / name;
    std::ofstream(file) << text;
    return file;
  }
  std::filesystem::path dir_;
};

TEST_F(ProgramTest, OutOfRangeLevelsAndOptionsTakenAsValuesExitTwoWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--play", "1:99"}, "mahjong: --play: level 99 is out of range: mode 1 has levels 1..60"},
      {{"--play", "daily:1:200"}, "mahjong: --play: level 200 is out of range: daily levels are 1..124"},
      {{"--screenshot", "--headless"}, "mahjong: --screenshot needs a value, not the option '--headless'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--data-dir", (dir_ / "data").string(), "--quit-after", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramResult r = RunProgram(MahjongProgram(), args, kHeadless);
    EXPECT_EQ(r.exitCode, 2) << c.args[1] << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "PlayerPrefs.sqlite3")) << "nothing was started";
}

TEST_F(ProgramTest, ALogLevelGivenOnTheCommandLineHoldsOverTheLoadingScenesFilter) {
  // The loading scene writes "Load MainScene Complete!" as info, after it has set the filter to errors.
  const std::filesystem::path script = WriteScript("wait.txt", "wait 3\nexpect-visible Canvas/UIHome\n");
  struct Case {
    std::vector<std::string> level;
    bool shown;
  } cases[] = {
      {{}, false},  // the game's own filter applies
      {{"--log-level", "info"}, true},
      {{"--log-level", "debug"}, true},
      {{"--log-level", "error"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--data-dir", (dir_ / "data").string(), "--script",
                                  script.string()};
    args.insert(args.end(), c.level.begin(), c.level.end());
    ProgramResult r = RunProgram(MahjongProgram(), args, kHeadless);
    const std::string level = c.level.empty() ? "(none)" : c.level[1];
    ASSERT_EQ(r.exitCode, 0) << level << "\n" << r.err;
    EXPECT_EQ(r.err.find("[info] Load MainScene Complete!") != std::string::npos, c.shown) << level << "\n"
                                                                                           << r.err;
    if (level == "debug") {
      EXPECT_NE(r.err.find("[debug] script "), std::string::npos) << "debug lines after the loading scene";
    }
  }
}

TEST_F(ProgramTest, TheDemoNamesEachScreenAsItIsReached) {
  ProgramResult r = RunProgram(MahjongProgram(),
                               {"--headless", "--demo", "--demo-dir", (dir_ / "demo").string()}, kHeadless);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Every screen is announced, in order, before its picture is written.
  const char* screens[] = {"01-login-gift", "02-home", "03-options", "04-modes",
                           "05-levels",     "06-game", "07-score"};
  size_t at = 0;
  for (int i = 0; i < 7; ++i) {
    const std::string line = "demo: " + std::to_string(i + 1) + "/7 ";
    size_t said = r.out.find(line, at);
    ASSERT_NE(said, std::string::npos) << line << "\n" << r.out;
    size_t shot = r.out.find(std::string(screens[i]) + ".png", said);
    ASSERT_NE(shot, std::string::npos) << screens[i] << "\n" << r.out;
    at = shot;
  }
}

// Distinct colours of a PNG and the share of its pixels that differ from another picture's by more
// than a little.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
};

Picture LoadPicture(const std::filesystem::path& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return p;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return p;
  p.width = s->w;
  p.height = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) p.pixels.push_back(row[x] & 0xffffff);
  }
  SDL_FreeSurface(s);
  return p;
}

double ShareDifferent(const Picture& a, const Picture& b) {
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1.0;
  size_t different = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      int ca = (a.pixels[i] >> shift) & 0xff, cb = (b.pixels[i] >> shift) & 0xff;
      if (std::abs(ca - cb) > 24) {
        ++different;
        break;
      }
    }
  }
  return static_cast<double>(different) / a.pixels.size();
}

TEST_F(ProgramTest, ScreenshotOfAWindowShowsTheScreenAsTheHeadlessRenderDoes) {
  // The window runs on the wall clock, so the picture is taken once the screen has settled: the home
  // screen with the first day's login gift over it.
  const std::string when = "4";
  const Env window = {{"SDL_VIDEODRIVER", "offscreen"},
                      {"SDL_RENDER_DRIVER", "software"},
                      {"SDL_AUDIODRIVER", "dummy"},
                      {"ASAN_OPTIONS", "detect_leaks=0"}};  // leaks inside Mesa/X are not ours
  const std::filesystem::path windowShot = dir_ / "window.png", headlessShot = dir_ / "headless.png";
  ProgramResult w = RunProgram(MahjongProgram(),
                               {"--data-dir", (dir_ / "window-data").string(), "--window", "720x1280",
                                "--screenshot", windowShot.string(), "--after", when, "--quit-after", "5"},
                               window);
  ASSERT_EQ(w.exitCode, 0) << w.err;
  ProgramResult h = RunProgram(MahjongProgram(),
                               {"--headless", "--data-dir", (dir_ / "headless-data").string(), "--screenshot",
                                headlessShot.string(), "--after", when},
                               kHeadless);
  ASSERT_EQ(h.exitCode, 0) << h.err;

  Picture shown = LoadPicture(windowShot), rendered = LoadPicture(headlessShot);
  ASSERT_EQ(shown.width, 720);
  ASSERT_EQ(shown.height, 1280);
  std::set<uint32_t> colours(shown.pixels.begin(), shown.pixels.end());
  EXPECT_GT(colours.size(), 200u) << "a picture of the screen, not of one colour";
  EXPECT_LT(ShareDifferent(shown, rendered), 0.02) << "the same screen as the headless render";
}

}  // namespace
}  // namespace apptest
