// The developer panel in the whole program: only `--developer` brings it up on the home screen, its
// commit reaches the saved file, and its clear empties the file and ends the run.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/Prefs.h"
#include "tests/app/ProgramRun.h"

namespace apptest {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
// SDL's dummy drivers need neither a display nor a sound device, so the runs also work on a
// machine that has neither.
const Env kHeadless = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};

// Every Run in one test shares `dir_/data`, so a second run starts from what the first one saved,
// and Saved() reads the same store from the test's own process between or after the runs.
class DevToolkitProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("mahjong-devtoolkit-");
    // With an empty path `dir_ / "data"` would be relative, and the runs would write into the
    // working directory.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }
  ProgramResult Run(const std::string& script, std::vector<std::string> extra) {
    std::filesystem::path file = dir_ / "steps.txt";
    // The stream is a temporary, so the script is flushed and closed before the program starts to
    // read it. Each run overwrites the steps of the run before.
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless", "--data-dir", (dir_ / "data").string(), "--script",
                                  file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(MahjongProgram(), args, kHeadless);
  }
  std::unique_ptr<engine::Prefs> Saved() { return engine::Prefs::Open(dir_ / "data"); }
  std::filesystem::path dir_;
};

TEST_F(DevToolkitProgramTest, OnlyTheDeveloperSwitchShowsThePanelOnTheHomeScreen) {
  // Both runs get the same steps, so only the switch can account for a different outcome.
  const std::string script =
      "wait 2.5\n"
      "expect-visible Canvas/UIHome/BtnPlay\n"
      "expect-hidden Canvas/DevToolkit\n";
  ProgramResult plain = Run(script, {});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;

  ProgramResult developer = Run(script, {"--developer"});
  EXPECT_EQ(developer.exitCode, 1) << developer.err;
  EXPECT_NE(
      developer.err.find("steps.txt:3: expect-hidden Canvas/DevToolkit: node 'Canvas/DevToolkit' is shown"),
      std::string::npos)
      << developer.err;
}

TEST_F(DevToolkitProgramTest, CommitSavesTheSwitchesAndClearEmptiesTheStoreAndQuits) {
  ProgramResult commit =
      Run("wait 2.5\n"
          "click Canvas/DevToolkit/Panel/ForTestRow/TgForTest\n"
          "click Canvas/DevToolkit/Panel/BtnCommit\n"
          "wait 0.5\n"
          "expect-hidden Canvas/DevToolkit\n"
          "expect-visible Canvas/UIHome/BtnPlay\n",
          {"--developer"});
  // The second run builds on what this one saved, so a failed commit ends the test here.
  ASSERT_EQ(commit.exitCode, 0) << commit.err;
  {
    // The block closes the store before the next run opens the same directory.
    auto prefs = Saved();
    // The fallback of -1 is neither switch value, so a key that was never written fails the check
    // instead of passing as 0.
    EXPECT_EQ(prefs->GetInt("testAd", -1), 1);
    EXPECT_EQ(prefs->GetInt("testAdmobBidding", -1), 0);
    EXPECT_FALSE(prefs->HasKey("testDeviceHash")) << "nothing was typed";
    EXPECT_GT(prefs->Keys().size(), 3u) << "the game's own records are there too";
  }

  ProgramResult clear =
      Run("wait 2.5\n"
          "expect-visible Canvas/DevToolkit/Panel/ForTestRow/TgForTest/On\n"
          "click Canvas/DevToolkit/Panel/BtnClear\n"
          "wait 1\n"
          "say still running\n",
          {"--developer"});
  EXPECT_EQ(clear.exitCode, 0) << clear.err;
  // Exit code 0 would also fit a script that ran to its end, so the unsaid last step is what tells
  // the two apart.
  EXPECT_EQ(clear.out.find("still running"), std::string::npos) << "the clear ends the run";
  EXPECT_EQ(Saved()->Keys(), std::vector<std::string>{}) << "every key is gone, also after the game's exit";
}

}  // namespace
}  // namespace apptest
