// `mahjong --demo --services URL` against the real `mahjong-services`, as `scripts/run --services` plays
// it without a display: every ad flow on its own screenshot, named on standard output, and exit 0.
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

// The demo's copy of the sample server data, made as scripts/run makes it: ads before the player has
// rated, and the networks far ahead of our own promotion in the interstitial draw.
std::filesystem::path MakeDemoData(const std::filesystem::path& dir) {
  return testing_support::CopySampleServicesData(dir / "server",
                                                 {{"full_opts", "admob_f=400;fb_f=300;orv_f=200;own_f=1"}});
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

TEST(AdsDemoProgram, EveryAdFlowOnItsOwnScreenshot) {
  const std::filesystem::path dir = MakeTestDir("mahjong-ads-demo-");
  ASSERT_FALSE(dir.empty());
  testing_support::ServicesProcess server({"--data", MakeDemoData(dir).string(), "--gate", "teu"});
  ASSERT_TRUE(server.ok()) << server.error();
  const std::filesystem::path shots = dir / "shots";
  ProgramResult run =
      RunProgram(MahjongProgram(),
                 {"--headless", "--demo", "--services", server.BaseUrl(), "--demo-dir", shots.string(),
                  "--data-dir", (dir / "data").string(), "--seed", "7", "--log-level", "info"},
                 {{"SDL_VIDEODRIVER", "dummy"},
                  {"SDL_AUDIODRIVER", "dummy"},
                  {"SDL_RENDER_DRIVER", "software"},
                  {"MAHJONG_NO_OPEN", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0)
                             << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);

  const std::vector<std::string> expected = {
      "01-consent.png",     "02-home-banner.png",  "03-game-banner.png",   "04-promotion-interstitial.png",
      "05-rate-prompt.png", "06-interstitial.png", "07-hint-video.png",    "08-hint.png",
      "09-resume-ad.png",   "10-daily-video.png",  "11-promotion-quit.png"};
  std::vector<std::string> listed;
  for (const std::string& path : LinesStartingWith(run.out, "screenshot: "))
    listed.push_back(std::filesystem::path(path).filename().string());
  EXPECT_EQ(listed, expected);
  for (const std::string& name : expected)
    EXPECT_GT(std::filesystem::file_size(shots / name), 10000u) << name;
  // Each screen is named as it is reached.
  const std::vector<std::string> said = LinesStartingWith(run.out, "demo: ");
  ASSERT_EQ(said.size(), 12u) << run.out;  // where the screenshots go, then the eleven screens
  EXPECT_EQ(said[1].rfind("1/11 ", 0), 0u) << said[1];
  EXPECT_EQ(said[11].rfind("11/11 ", 0), 0u) << said[11];
  // The consent was asked after the gate, and the promotion was our own provider's.
  EXPECT_EQ(server.CountRequests("/watch/cat.php"), 1);
  EXPECT_NE((run.out + run.err).find("ad_interstitial_open:own"), std::string::npos);

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The demo against any answer: a gate that asks no consent plays on without the consent's picture and
// says so; a gate that keeps the ads off, or the sample's own settings that hold the ads until the
// player rated, are refused at the start in one line.
TEST(AdsDemoProgram, ItPlaysWhateverTheGateAnswersOrSaysWhatItNeeds) {
  struct Case {
    const char* name;
    bool sampleAsItStands;  // the server's own data, else the demo's copy (as scripts/run makes it)
    std::vector<std::string> serverArgs;
    int exitCode;
    const char* said;     // a line on standard output ("" for none)
    const char* refused;  // the reason on standard error ("" for none)
  };
  const std::vector<Case> cases = {
      {"a gate that asks no consent",
       false,
       {},
       0,
       "demo: the server's gate asks no consent (\"is_teu\": 0): no consent picture",
       ""},
      {"a gate that keeps the ads off",
       false,
       {"--gate", "hit"},
       1,
       "",
       "the services demo needs a gate that lets the ads run"},
      {"the server's own answers",
       true,
       {},
       1,
       "",
       "the services demo needs interstitials before the player has rated (\"ad_after_rate=0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = MakeTestDir("mahjong-ads-demo-gate-");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path data =
        c.sampleAsItStands ? engine::Paths::ResourcesDir() / "Services" : MakeDemoData(dir);
    std::vector<std::string> serverArgs = {"--data", data.string()};
    serverArgs.insert(serverArgs.end(), c.serverArgs.begin(), c.serverArgs.end());
    testing_support::ServicesProcess server(serverArgs);
    ASSERT_TRUE(server.ok()) << server.error();
    ProgramResult run =
        RunProgram(MahjongProgram(),
                   {"--headless", "--demo", "--services", server.BaseUrl(), "--demo-dir",
                    (dir / "shots").string(), "--data-dir", (dir / "data").string(), "--seed", "7"},
                   {{"SDL_VIDEODRIVER", "dummy"},
                    {"SDL_AUDIODRIVER", "dummy"},
                    {"SDL_RENDER_DRIVER", "software"},
                    {"MAHJONG_NO_OPEN", "1"}});
    EXPECT_EQ(run.exitCode, c.exitCode)
        << run.out << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    if (c.exitCode == 0) {
      EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
      // Every later screen is reached and photographed.
      EXPECT_NE(run.out.find("\ndemo: 11/11 "), std::string::npos) << run.out;
      EXPECT_FALSE(std::filesystem::exists(dir / "shots" / "01-consent.png"));
      for (const char* shot : {"02-home-banner.png", "06-interstitial.png", "11-promotion-quit.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / "shots" / shot)) << shot;
    } else {
      EXPECT_NE(run.err.find(c.refused), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find("2/11"), std::string::npos) << run.out;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
}

}  // namespace
}  // namespace apptest
