// The program in a window (SDL's dummy video driver): the renderer it picks and names in the startup
// report, and frames in which nothing changed drawing nothing, as --frame-report tells.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/app/ProgramRun.h"

namespace apptest {
namespace {

class ProgramFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("mahjong-frames-");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ProgramResult Run(std::vector<std::string> extra, const std::string& renderDriver) {
    std::vector<std::string> args{"--data-dir", (dir_ / "data").string(), "--window",
                                  "360x640",    "--quit-after",           "4"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(
        MahjongProgram(), args,
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", renderDriver}});
  }
  std::filesystem::path dir_;
};

TEST_F(ProgramFramesTest, TheStartupReportNamesTheRendererAndWhyItWasChosen) {
  struct Case {
    std::vector<std::string> args;
    std::string renderDriver;
    std::string line;
  } cases[] = {
      {{}, "", "renderer software (auto: SDL_VIDEODRIVER=dummy has no OpenGL)"},
      {{}, "software", "renderer software (auto: SDL_RENDER_DRIVER=software)"},
      {{"--renderer", "software"}, "", "renderer software (asked for (--renderer software))"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--startup-report");
    ProgramResult r = Run(args, c.renderDriver);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        std::regex_search(r.out, std::regex("startup: interactive after [0-9.]+ ms \\([0-9]+ frames\\), ")))
        << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  }
  ProgramResult bad = Run({"--renderer", "gpu"}, "");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("mahjong: --renderer must be auto, software or accelerated, not 'gpu'"),
            std::string::npos)
      << bad.err;
}

TEST_F(ProgramFramesTest, FramesInWhichNothingChangedDrawNothing) {
  // A script keeps the loop running frames (it never waits for events) while the home screen stands
  // still after its opening.
  const std::filesystem::path script = dir_ / "still.txt";
  std::ofstream(script) << "wait 3\nexpect-visible Canvas/UIHome\n";
  ProgramResult r = Run({"--frame-report", "--script", script.string()}, "");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(r.out, m,
                        std::regex("frame report: frames: ([0-9]+) run, ([0-9]+) drawn, ([0-9]+) with "
                                   "nothing to draw")))
      << r.out;
  const int run = std::stoi(m[1]), drawn = std::stoi(m[2]), still = std::stoi(m[3]);
  EXPECT_EQ(run, drawn + still);
  EXPECT_GT(drawn, 0) << "the opening screens are drawn";
  EXPECT_GT(still, run / 3) << r.out;  // seconds of a still home screen
  EXPECT_NE(r.out.find("frame report: CPU per frame with nothing to draw median "), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace apptest
