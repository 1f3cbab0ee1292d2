// The script actions the ads demo steers the simulated networks with refuse what they cannot take: the
// run stops at that step with its line and reason, exit 1.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/ProgramRun.h"

namespace apptest {
namespace {

TEST(AdsDemoActions, BadArgumentsStopTheScriptWithTheReason) {
  const struct {
    const char* step;
    const char* reason;
  } cases[] = {
      {"call ads-steady now", "ads-steady takes no argument"},
      {"call interstitial-fill-after", "interstitial-fill-after takes seconds from 0 to 3600, not ''"},
      {"call interstitial-fill-after -1", "interstitial-fill-after takes seconds from 0 to 3600, not '-1'"},
      {"call interstitial-fill-after 4000",
       "interstitial-fill-after takes seconds from 0 to 3600, not '4000'"},
      {"call interstitial-fill-after 5s", "interstitial-fill-after takes seconds from 0 to 3600, not '5s'"},
  };
  const std::filesystem::path dir = MakeTestDir("mahjong-ads-actions-");
  ASSERT_FALSE(dir.empty());
  for (const auto& c : cases) {
    const std::filesystem::path script = dir / "steps.txt";
    std::ofstream(script) << "frames 2\n" << c.step << "\nquit\n";
    ProgramResult run = RunProgram(
        MahjongProgram(), {"--headless", "--data-dir", (dir / "data").string(), "--script", script.string()},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}});
    EXPECT_EQ(run.exitCode, 1) << c.step;
    EXPECT_NE(run.err.find("steps.txt:2: "), std::string::npos) << c.step << "\n" << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.step << "\n" << run.err;
  }
  // A good step goes on to the end.
  std::ofstream(dir / "steps.txt") << "frames 2\ncall ads-steady\ncall interstitial-fill-after 80\nquit\n";
  ProgramResult good = RunProgram(
      MahjongProgram(),
      {"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "steps.txt").string()},
      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(good.exitCode, 0) << good.err;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace apptest
