// `mahjong-tool autoplay --services URL` against the real `mahjong-services`, on a bounded sample: a few
// normal levels past the third win's interstitial moment and a video level, and two daily levels, with
// networks that always fill and with networks that never fill; and the arguments it refuses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "tests/support/SampleServicesData.h"
#include "tests/support/ServicesProcess.h"
#include "tests/support/ToolRun.h"

namespace {

struct Result : testing_support::ToolRun {
  nlohmann::json report;  // the --json line, when there is one
};

Result RunTool(const std::vector<std::string>& args) {
  Result r{testing_support::RunToolInProcess(args), {}};
  const std::size_t last = r.out.rfind("\n{");
  if (last != std::string::npos) r.report = nlohmann::json::parse(r.out.substr(last), nullptr, false);
  return r;
}

class AutoplayAds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-autoplay-ads-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The sample server data with ads before the player has rated the game; the gate clears the device.
    testing_support::CopySampleServicesData(dir_ / "server");
    server_ = std::make_unique<testing_support::ServicesProcess>(
        std::vector<std::string>{"--data", (dir_ / "server").string()});
    ASSERT_TRUE(server_->ok()) << server_->error();
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Result Play(const std::string& networks) {
    return RunTool({"autoplay",
                    "--services",
                    server_->BaseUrl(),
                    "--ad-networks",
                    (engine::Paths::ResourcesDir() / "AdNetworks" / networks).string(),
                    "--modes",
                    "1",
                    "--levels",
                    "1-6",
                    "--mix-every",
                    "3",
                    "--daily-chapters",
                    "1",
                    "--daily-levels",
                    "1-2",
                    "--seed",
                    "5",
                    "--now",
                    "2027-03-05T09:00",
                    "--quiet",
                    "--json"});
  }
  std::filesystem::path dir_;
  std::unique_ptr<testing_support::ServicesProcess> server_;
};

void ExpectAllWon(const Result& r) {
  ASSERT_TRUE(r.report.is_object()) << r.out << r.err;
  EXPECT_EQ(r.report["levelsWon"], 8) << r.out;
  EXPECT_EQ(r.report["failures"].size(), 0u) << r.report["failures"].dump();
  EXPECT_EQ(r.report["crashed"], false);
  EXPECT_EQ(r.report["appRestarts"], 0);
  ASSERT_TRUE(r.report["ads"].is_object()) << r.out;
  const nlohmann::json& ads = r.report["ads"];
  EXPECT_EQ(ads["doubleRewards"], 0);
  EXPECT_EQ(ads["rewardsWithoutAd"], 0);
  EXPECT_LE(ads["longestWait"].get<double>(), 5.25) << "past the moment's guard";
  // Every win of the sample has its moment, normal and daily.
  EXPECT_EQ(ads["moments"], 8);
}

TEST_F(AutoplayAds, NetworksThatAlwaysFillShowInterstitialsAndTheVideo) {
  const Result r = Play("fill1.json");
  ExpectAllWon(r);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.report["ok"], true) << r.out;
  const nlohmann::json& ads = r.report["ads"];
  // Past the pacing (every third win) at least one interstitial came on screen.
  EXPECT_GE(ads["interstitials"], 1) << r.out;
  // Level 6 emptied the hints and took the video offer: one video; a video may end without its reward.
  EXPECT_EQ(ads["videosAsked"], 1) << r.out;
  EXPECT_EQ(ads["videos"], 1) << r.out;
  EXPECT_LE(ads["rewards"], 1) << r.out;
  EXPECT_NE(r.out.find("ads shown"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("result: OK"), std::string::npos) << r.out;
}

// Every network reports the reward after the close: the video still pays its one hint, once.
TEST_F(AutoplayAds, ARewardReportedAfterTheClosePaysOnce) {
  const Result r = Play("reward-after-close.json");
  ExpectAllWon(r);
  const nlohmann::json& ads = r.report["ads"];
  EXPECT_EQ(ads["videos"], 1) << r.out;
  EXPECT_EQ(ads["rewards"], 1) << r.out;
  EXPECT_EQ(ads["videosUnpaid"], 0) << r.out;
}

TEST_F(AutoplayAds, NetworksThatNeverFillShowNothingAndLoseNoLevel) {
  const Result r = Play("fill0.json");
  ExpectAllWon(r);
  const nlohmann::json& ads = r.report["ads"];
  EXPECT_EQ(ads["videos"], 0) << r.out;
  EXPECT_EQ(ads["rewards"], 0) << r.out;
  EXPECT_EQ(ads["videosUnpaid"], ads["videosAsked"]) << r.out;
}

TEST(AutoplayAdsArguments, RefusesABadAddressAndNetworksWithoutAServer) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"autoplay", "--services", "ftp://127.0.0.1:1"}, "--services needs a server address"},
      {{"autoplay", "--ad-networks", "x.json"}, "--ad-networks needs --services URL"},
      {{"autoplay", "--services", "http://127.0.0.1:1", "--ad-networks", "/nonexistent/none.json"},
       "--ad-networks: "},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
