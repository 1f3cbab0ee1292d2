#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/adnet/AdNetworkSettings.h"
#include "tests/engine/adnet_support.h"

namespace engine::adnet {
namespace {

TEST(AdNetworkSettings, CommittedFileReadsCleanlyAndSaysHowEachNetworkBehaves) {
  AdNetworkSettings s = AdNetworkSettings::Defaults(TestNetworks());
  std::string error;
  ASSERT_TRUE(AdNetworkSettings::LoadFile(AdNetworkSettings::DefaultFile(), s, error)) << error;
  EXPECT_DOUBLE_EQ(s.networks["admob"].interstitial.fillRate, 0.85);
  EXPECT_DOUBLE_EQ(s.networks["admob"].rewarded.latencyMax, 2.5);
  EXPECT_DOUBLE_EQ(s.networks["admob"].rewarded.closeFirstWeight, 2);
  EXPECT_EQ(s.networks["admob"].rewarded.paidPrecision, 3);
  EXPECT_EQ(s.networks["facebook"].rewarded.failureTexts.back(), "Load Too Frequently");
  EXPECT_DOUBLE_EQ(s.networks["orvex"].rewarded.showFailureRate, 0.05);
  EXPECT_DOUBLE_EQ(s.networks["orvex"].interstitial.skippedWeight, 0);
  EXPECT_EQ(s.networks["orvex"].displayName, "Orvex Ads");
}

TEST(AdNetworkSettings, MembersMissingFromTheFileKeepTheirValues) {
  AdNetworkSettings s = AdNetworkSettings::Defaults(TestNetworks());
  std::string error;
  ASSERT_TRUE(
      AdNetworkSettings::Parse(R"({"networks": {"facebook": {"banner": {"fill_rate": 0.25}}}})", s, error))
      << error;
  EXPECT_DOUBLE_EQ(s.networks["facebook"].banner.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.networks["facebook"].banner.latencyMin,
                   AdNetworkSettings::Defaults(TestNetworks()).networks["facebook"].banner.latencyMin);
  EXPECT_EQ(s.networks["admob"].displayName, "First Network");
  EXPECT_DOUBLE_EQ(s.headlessCloseSeconds, AdNetworkSettings::Defaults(TestNetworks()).headlessCloseSeconds);
}

TEST(AdNetworkSettings, ABrokenFileIsRefusedWithItsReasonAndChangesNothing) {
  struct Case {
    const char* text;
    const char* error;  // part of the message
  };
  const Case cases[] = {
      {R"({"networks": )", "not valid JSON"},
      {R"([1, 2])", "networks file: must be an object"},
      {R"({"network": {}})", "networks file.network: unknown member"},
      {R"({"networks": {"admob": {"banner": {"fill_rate": 1.5}}}})",
       "networks.admob.banner.fill_rate: must be between 0 and 1"},
      {R"({"networks": {"admob": {"banner": {"fill_rate": "high"}}}})",
       "networks.admob.banner.fill_rate: must be a number"},
      {R"({"networks": {"facebook": {"interstitial": {"latency": [2, 1]}}}})",
       "networks.facebook.interstitial.latency: min is above max"},
      {R"({"networks": {"facebook": {"rewarded": {"latency": [1]}}}})", "latency: must be [min, max]"},
      {R"({"networks": {"admob": {"rewarded": {"reward_order": {"reward_first": 0, "close_first": 0, "no_reward": 0}}}}})",
       "reward_order: at least one weight must be above 0"},
      {R"({"networks": {"orvex": {"rewarded": {"completion": {"done": 1}}}}})",
       "completion.done: unknown member"},
      {R"({"networks": {"admob": {"banner": {"paid": {"currency": "US"}}}}})", "three-letter currency code"},
      {R"({"networks": {"admob": {"banner": {"paid": {"micros": [10, 5]}}}}})",
       "paid.micros: must be 0 <= min <= max"},
      {R"({"networks": {"admob": {"banner": {"failure_texts": []}}}})",
       "failure_texts: must be a non-empty list"},
      {R"({"networks": {"orvex": {"banner": {}}}})", "networks.orvex.banner: unknown member"},
      {R"({"networks": {"orvex": {"supported": 1}}})", "supported: must be true or false"},
      // A good member before the bad one is not taken either.
      {R"({"headless_close_seconds": 9, "networks": {"admob": {"interstitial": {"fill_rate": -1}}}})",
       "fill_rate"},
  };
  for (const Case& c : cases) {
    AdNetworkSettings s = AdNetworkSettings::Defaults(TestNetworks());
    std::string error;
    EXPECT_FALSE(AdNetworkSettings::Parse(c.text, s, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    EXPECT_DOUBLE_EQ(s.headlessCloseSeconds, AdNetworkSettings::Defaults(TestNetworks()).headlessCloseSeconds)
        << c.text;
    EXPECT_DOUBLE_EQ(s.networks["admob"].interstitial.fillRate, 1.0) << c.text;
  }
}

TEST(AdNetworkSettings, AFileThatCannotBeReadIsNamedInTheError) {
  AdNetworkSettings s = AdNetworkSettings::Defaults(TestNetworks());
  std::string error;
  const auto missing = std::filesystem::temp_directory_path() / "adnet-no-such-file.json";
  EXPECT_FALSE(AdNetworkSettings::LoadFile(missing, s, error));
  EXPECT_EQ(error, missing.string() + ": cannot be read");

  const auto broken = std::filesystem::temp_directory_path() / "adnet-broken.json";
  std::ofstream(broken) << R"({"networks": {"admob": {"banner": {"latency": [0, -1]}}}})";
  EXPECT_FALSE(AdNetworkSettings::LoadFile(broken, s, error));
  EXPECT_EQ(error.rfind(broken.string() + ": networks.admob.banner.latency[1]", 0), 0u) << error;
  std::filesystem::remove(broken);
}

// The networks come from the list the settings are made over: one more network is read under its name,
// with the members of its kind, and a file naming a network the list lacks is refused.
TEST(AdNetworkSettings, TheNetworksGivenAreTheOnesAFileMayName) {
  SimulatedNetworks networks = TestNetworks();
  networks.push_back({"extra", "Extra Network", false, nullptr});
  AdNetworkSettings s = AdNetworkSettings::Defaults(networks);
  EXPECT_EQ(s.network("extra").displayName, "Extra Network");
  EXPECT_DOUBLE_EQ(s.network("extra").rewarded.countdownSeconds, 15);
  std::string error;
  ASSERT_TRUE(AdNetworkSettings::Parse(
      R"({"networks": {"extra": {"supported": false, "interstitial": {"fill_rate": 0.5}}}})", s, error))
      << error;
  EXPECT_FALSE(s.network("extra").supported);
  EXPECT_DOUBLE_EQ(s.network("extra").interstitial.fillRate, 0.5);
  EXPECT_DOUBLE_EQ(s.network("admob").interstitial.fillRate, 1.0);

  EXPECT_FALSE(AdNetworkSettings::Parse(R"({"networks": {"extra": {"banner": {}}}})", s, error));
  EXPECT_EQ(error, "networks.extra.banner: unknown member");
  AdNetworkSettings three = AdNetworkSettings::Defaults(TestNetworks());
  EXPECT_FALSE(AdNetworkSettings::Parse(R"({"networks": {"extra": {}}})", three, error));
  EXPECT_EQ(error, "networks.extra: unknown member");
}

}  // namespace
}  // namespace engine::adnet
