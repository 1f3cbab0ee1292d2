// The whole program with ads, against the real `mahjong-services` and the simulated networks: three
// won levels bring one interstitial after the third win, the empty hint button's video pays one hint,
// and a pause of eleven minutes brings the resume ad; a pause leaves the daily-bonus invitation pending.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Paths.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/SampleServicesData.h"
#include "tests/support/ServicesProcess.h"

namespace apptest {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
const Env kHeadless = {
    {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}};

// Taps free dealt pairs long enough to clear the small first levels.
void PlayToTheWin(std::ostringstream& s) {
  for (int i = 0; i < 40; ++i) s << "call tap-pair optional\nwait 0.3\n";
}

class AdsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { Start("admob=1;fb=1;orv=1;fb2=0"); }
  // `providers`: the mediation's providers, in the configuration's form.
  void Start(const std::string& providers) {
    server_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    dir_ = MakeTestDir("mahjong-ads-");
    ASSERT_FALSE(dir_.empty());
    testing_support::CopySampleServicesData(dir_ / "server", {{"ad_provider", providers}});
    server_ = std::make_unique<testing_support::ServicesProcess>(
        std::vector<std::string>{"--data", (dir_ / "server").string()});
    ASSERT_TRUE(server_->ok()) << server_->error();
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ProgramResult Run(const std::string& script) {
    const std::filesystem::path file = dir_ / "steps.txt";
    std::ofstream(file) << script;
    return RunProgram(
        MahjongProgram(),
        {"--headless", "--services", server_->BaseUrl(), "--data-dir", (dir_ / "data").string(), "--seed",
         "7", "--now", "2027-03-05T09:00", "--log-level", "info", "--script", file.string()},
        kHeadless);
  }
  // The same run without a services server: no gate is asked and no ad starts.
  ProgramResult RunWithoutServices(const std::string& script) {
    const std::filesystem::path file = dir_ / "steps.txt";
    std::ofstream(file) << script;
    Env env = kHeadless;
    env.emplace_back("MAHJONG_SERVICES", "");
    return RunProgram(MahjongProgram(),
                      {"--headless", "--data-dir", (dir_ / "data").string(), "--seed", "7", "--now",
                       "2027-03-05T09:00", "--log-level", "info", "--script", file.string()},
                      env);
  }
  std::string Saved(const char* name) {
    std::ifstream in(dir_ / "data" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::filesystem::path dir_;
  std::unique_ptr<testing_support::ServicesProcess> server_;
};

// The first screens up to level 1 of the first mode.
const char* kToLevelOne =
    "wait 2.5\nclick Canvas/UITipDailyLogin/Panel/BtnOk\nwait 3\n"
    "click Canvas/UIHome/BtnPlay\nwait 1\nclick Canvas/UIMenu/View/Row/Page0/Mode1\nwait 1\n"
    "click Canvas/UILevel/View/Row/Page0/Level1\nwait 2\n";

TEST_F(AdsProgramTest, ThirdWinInterstitialVideoForAHintAndTheResumeAd) {
  std::ostringstream s;
  s << "wait 2.5\nclick Canvas/UITipDailyLogin/Panel/BtnOk\nwait 3\n"
       "click Canvas/UIHome/BtnPlay\nwait 1\nclick Canvas/UIMenu/View/Row/Page0/Mode1\nwait 1\n"
       "click Canvas/UILevel/View/Row/Page0/Level1\nwait 2\n";
  for (int level = 1; level <= 3; ++level) {
    if (level == 3) s << "call ads-self-closing off\n";
    PlayToTheWin(s);
    if (level == 3) {
      // The paced interstitial: shown after the third win, closed here as a player would.
      s << "wait 2\nexpect-visible AdFullScreen/BtnClose\ncall expect-ad-shown\nsay third win: interstitial "
           "shown\nclose-ad\n"
           "wait 2\n";
    } else {
      s << "wait 3\n";
    }
    s << "expect-visible Canvas/UITipScore/Panel/BtnNext\nclick Canvas/UITipScore/Panel/BtnNext\nwait 3\n";
  }
  for (int i = 0; i < 7; ++i) s << "click Canvas/UIGame/BottomBar/BtnHint\nwait 0.6\n";
  // The empty hint button offers a video; watched to its end it pays one hint through the gift dialog.
  s << "expect-visible Canvas/UIGame/BottomBar/BtnHint/Plus\nclick Canvas/UIGame/BottomBar/BtnHint\nwait 1\n"
       "click Canvas/UITipVideoAddHints/Panel/BtnWatch\nwait 2\ncall expect-ad-shown\nwait 15\n"
       "close-ad\nwait 2\nclick Canvas/UITipGetGift/Panel/BtnOK\nwait 1\n"
       "expect-text Canvas/UIGame/BottomBar/BtnHint/Badge/Count 1\nsay video: one hint\n"
       // Eleven minutes in the background: the resume brings an ad.
       "call pause\ncall advance-clock 660\nwait 0.5\ncall resume\nwait 3\ncall expect-ad-shown\n"
       "say resume: ad shown\nclose-ad\nwait 1\nquit\n";
  ProgramResult run = Run(s.str());
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
  EXPECT_NE(run.out.find("third win: interstitial shown"), std::string::npos);
  EXPECT_NE(run.out.find("resume: ad shown"), std::string::npos);
  const std::string log = run.out + run.err;
  // One interstitial in all: the first two wins do not pass the pacing.
  EXPECT_EQ(Count(log, "AdSdk ShowInterstitial\n"), 1) << "pacing";
  EXPECT_EQ(Count(log, "AdSdk times not match"), 2);
  EXPECT_EQ(Count(log, "AdSdk OnResume ts.TotalMinutes: 11"), 1);
  // The resume cancelled the invitation scheduled by the pause.
  EXPECT_EQ(Saved("notifications.json").find("10001"), std::string::npos) << Saved("notifications.json");
  EXPECT_EQ(server_->CountRequests("/watch/cat.php"), 1);
}

// With our own promotion as the only provider: the third win shows a sister app's picture, and the home
// screen's back key the promotion quit dialog, which a second press closes.
TEST_F(AdsProgramTest, TheOwnProviderShowsThePromotionInterstitialAndQuitDialog) {
  Start("own=1");
  std::ostringstream s;
  s << kToLevelOne;
  for (int level = 1; level <= 3; ++level) {
    PlayToTheWin(s);
    if (level == 3) s << "wait 2\nexpect-visible AdCanvas/UIAdsWindow\nsay promotion interstitial\n";
    if (level < 3)
      s << "wait 3\nexpect-visible Canvas/UITipScore/Panel/BtnNext\n"
           "click Canvas/UITipScore/Panel/BtnNext\nwait 3\n";
  }
  s << "quit\n";
  ProgramResult run = Run(s.str());
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
  EXPECT_NE(run.out.find("promotion interstitial"), std::string::npos);

  // A first start again. The pictures are fetched one after another in real time, while a headless run's
  // game time runs as fast as its frames (a fast build on a busy machine can pass 25 s of it in a tenth of
  // a real second): two game minutes give the catalogue its quit app on any build and load.
  std::filesystem::remove_all(dir_ / "data");
  ProgramResult quit =
      Run("wait 2.5\nclick Canvas/UITipDailyLogin/Panel/BtnOk\nwait 120\nback\nwait 1.5\n"
          "expect-visible AdCanvas/UIAdQuit\nback\nwait 1\nexpect-hidden AdCanvas/UIAdQuit\n"
          "expect-hidden AdCanvas/UIQuitWindow\nquit\n");
  EXPECT_EQ(quit.exitCode, 0) << quit.err.substr(quit.err.size() > 4000 ? quit.err.size() - 4000 : 0);
}

TEST_F(AdsProgramTest, APauseLeavesTheDailyBonusInvitationPending) {
  ProgramResult run = Run("wait 3\ncall pause\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto saved = nlohmann::json::parse(Saved("notifications.json"));
  ASSERT_EQ(saved["pending"].size(), 1u) << saved.dump();
  EXPECT_EQ(saved["pending"][0]["id"], 10001);
}

// Without a services server the bootstrap still runs: a pause leaves the invitation pending, a resume
// cancels it, and no pause leaves more than one; no ad and no gate request happen.
TEST_F(AdsProgramTest, WithoutAServicesServerPauseAndResumeStillDriveTheInvitation) {
  struct Case {
    const char* script;
    size_t pending;
  };
  const std::vector<Case> cases = {
      {"wait 3\ncall pause\nquit\n", 1},
      {"wait 3\ncall pause\nwait 1\ncall resume\nwait 1\nquit\n", 0},
      {"wait 3\ncall pause\nwait 1\ncall resume\nwait 1\ncall pause\nwait 1\ncall resume\nwait 1\n"
       "call pause\nquit\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::filesystem::remove_all(dir_ / "data");
    ProgramResult run = RunWithoutServices(c.script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = Saved("notifications.json");
    ASSERT_FALSE(text.empty()) << "the notifications were never touched";
    const auto saved = nlohmann::json::parse(text);
    ASSERT_EQ(saved["pending"].size(), c.pending) << saved.dump();
    if (c.pending == 1) {
      EXPECT_EQ(saved["pending"][0]["id"], 10001);
    }
    EXPECT_NE((run.out + run.err).find("no services server; the ads stay off"), std::string::npos);
    EXPECT_EQ((run.out + run.err).find("ad_banner_request"), std::string::npos);
  }
  EXPECT_EQ(server_->CountRequests("/"), 0);
}

}  // namespace
}  // namespace apptest
