// The ad configuration's reading of option strings, providers, format switches and pacing numbers, from a
// table of remote values (the provider itself is tested against the real server elsewhere).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "services/ads/AdConfig.h"
#include "services/core/PubSub.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::AdConfig;

namespace {

// Each case feeds option strings through a TableRemoteConfig into a fresh AdConfig, runs a parse
// step and compares the public fields with the expected ones. FromTable leaves isInit untouched,
// unlike MakeConfig in the shared helpers, so the provider test can see ParseProvider set it.
// AdConfig also keeps class-wide flags such as hasAdmobBidding; the fixture resets them around
// each test, because a flag left on would make the next test read other keys.
AdConfig FromTable(std::map<std::string, std::string> values) {
  AdConfig config;
  config.remoteConfig = std::make_unique<services_test::TableRemoteConfig>(std::move(values));
  return config;
}

class AdConfigTest : public ::testing::Test {
 protected:
  // Reset on both sides: here for what an earlier test in the same process left behind, in the
  // destructor for what this test sets itself.
  AdConfigTest() { AdConfig::ResetClassState(); }
  ~AdConfigTest() override { AdConfig::ResetClassState(); }
  TestHost host;
};

struct OptionCase {
  const char* text;
  AdConfig::Options pairs;
};

TEST_F(AdConfigTest, OptionStringsKeepExactlyTheEntriesWithOneEqualsSign) {
  // A piece between semicolons survives when it holds one '=', and either side may be empty: "a="
  // gives {"a", ""}, while "a=b=c" and "noequals" vanish. Spaces and letter case are kept, and
  // duplicates stay in order, so it is up to the callers which entry wins.
  const OptionCase cases[] = {
      {"admob=1;fb=1", {{"admob", "1"}, {"fb", "1"}}},
      {"a=1;;b=2;", {{"a", "1"}, {"b", "2"}}},
      {"a=b=c", {}},
      {"a=", {{"a", ""}}},
      {"=5", {{"", "5"}}},
      {" a=1", {{" a", "1"}}},
      {"a = 1 ", {{"a ", " 1 "}}},
      {"noequals;k=v", {{"k", "v"}}},
      {"a=1;a=2", {{"a", "1"}, {"a", "2"}}},
      {";;;", {}},
      {"", {}},
      {"Admob=1", {{"Admob", "1"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AdConfig::ParserParams(c.text), c.pairs) << "text: '" << c.text << "'";
}

TEST_F(AdConfigTest, EveryParsedPairIsLogged) {
  AdConfig::ParserParams("a=1;;b=2;x");
  EXPECT_EQ(host.CountLog("[VantorSDK]:ParserParams key a, val = 1"), 1);
  EXPECT_EQ(host.CountLog("[VantorSDK]:ParserParams key b, val = 2"), 1);
  // Counting without a key shows that the empty piece and "x" are dropped without a log line.
  EXPECT_EQ(host.CountLog("ParserParams key"), 2);
}

struct ProviderCase {
  const char* providerString;
  std::vector<std::string> providers;
  bool isInit;
};

TEST_F(AdConfigTest, ProvidersAreTheNamesSwitchedOnInOrder) {
  // Only the exact value "1" switches a name on, so "2", "yes", " 1" and "1 " leave it out. A
  // string that switches on no name still sets isInit; the empty string does not.
  const ProviderCase cases[] = {
      {"admob=1;fb=0;own=1", {"admob", "own"}, true},
      {"admob=0;fb=2;own=yes", {}, true},
      {"own=1;admob=1", {"own", "admob"}, true},
      {"admob= 1;fb=1 ", {}, true},
      {"", {}, false},
  };
  for (const auto& c : cases) {
    AdConfig config = FromTable({{"ad_provider", c.providerString}});
    config.ParseProvider();
    EXPECT_EQ(config.providers, c.providers) << c.providerString;
    EXPECT_EQ(config.isInit, c.isInit) << c.providerString;
  }
}

// The expected numbers stand in the order of the keys times, video_cap, video_menu, delay and
// rewardedvideo.
struct PacingCase {
  const char* extra;
  int32_t showInterval, showVideoTimes, menuVideoInterval, delay, resumeVideo;
};

TEST_F(AdConfigTest, PacingNumbersTakeTheirFallbackOnlyWhenPresentAndNotANumber) {
  // A missing key leaves 0; a present but unreadable one gives 3, 100, 10, 0 and 0 in that order.
  // Too large for 32 bits counts as unreadable, so 99999999999 gives 3, and so does a fraction:
  // 1.5 gives 10. Surrounding spaces and a plus sign are accepted.
  const PacingCase cases[] = {
      {"times=x", 3, 0, 0, 0, 0},
      {"times=-2", -2, 0, 0, 0, 0},
      {"video_cap=50;video_menu=5", 0, 50, 5, 0, 0},
      {"times=x;video_cap=;video_menu=1.5;delay=z;rewardedvideo=?", 3, 100, 10, 0, 0},
      {"times= 4 ;delay=+7;rewardedvideo=1", 4, 0, 0, 7, 1},
      {"times=2;times=9", 9, 0, 0, 0, 0},
      {"times=99999999999", 3, 0, 0, 0, 0},
      {"Times=5;other=1", 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    AdConfig config = FromTable({{"full_opts_extra", c.extra}});
    config.ParseAdOpts();
    EXPECT_EQ(config.showInterval, c.showInterval) << c.extra;
    EXPECT_EQ(config.showVideoTimes, c.showVideoTimes) << c.extra;
    EXPECT_EQ(config.menuVideoInterval, c.menuVideoInterval) << c.extra;
    EXPECT_EQ(config.delay, c.delay) << c.extra;
    EXPECT_EQ(config.resumeVideo, c.resumeVideo) << c.extra;
  }
}

TEST_F(AdConfigTest, FormatSwitchesAreOnOnlyForExactlyOneAndLaterEntriesWin) {
  AdConfig config =
      FromTable({{"ad_opts", "banner_on=1;full_on=true;rewardedvideo_on=1;rewardedvideo_on=0"}});
  config.ParseAdOpts();
  EXPECT_TRUE(config.showBanner);
  EXPECT_FALSE(config.showInterstitial);
  EXPECT_FALSE(config.showRewardedVideo);
}

TEST_F(AdConfigTest, TheBiddingVariantSwitchesOnlyTheKeysThatHaveOne) {
  // The table holds an _abid twin for every key, also for the two that have no variant. Were those
  // read, showBanner would be false and showInterval 6.
  AdConfig config = FromTable({
      {"ad_provider", "fb=1"},
      {"ad_provider_abid", "admob=1;own=1"},
      {"banner_opts", "admob_b=1"},
      {"banner_opts_abid", "admob_b=7"},
      {"full_opts", "admob_f=1"},
      {"full_opts_abid", "admob_f=8"},
      {"video_opts", "admob_v=1"},
      {"video_opts_abid", "admob_v=9"},
      {"ad_opts", "banner_on=1"},
      {"ad_opts_abid", "banner_on=0"},
      {"full_opts_extra", "times=4"},
      {"full_opts_extra_abid", "times=6"},
  });
  AdConfig::hasAdmobBidding = true;
  config.ParseProvider();
  config.ParseAdOpts();
  EXPECT_EQ(config.providers, (std::vector<std::string>{"admob", "own"}));
  EXPECT_EQ(config.GetBannerOpts(), (AdConfig::Options{{"admob_b", "7"}}));
  EXPECT_EQ(config.GetInterstitialOpts(), (AdConfig::Options{{"admob_f", "8"}}));
  EXPECT_EQ(config.GetVideoOpts(), (AdConfig::Options{{"admob_v", "9"}}));
  EXPECT_TRUE(config.showBanner);
  EXPECT_EQ(config.showInterval, 4);

  // The getter picks its key when called, so turning the flag off brings back the plain value
  // without another parse.
  AdConfig::hasAdmobBidding = false;
  EXPECT_EQ(config.GetBannerOpts(), (AdConfig::Options{{"admob_b", "1"}}));
}

TEST_F(AdConfigTest, SetDefaultValueResetsEverythingButTheProviders) {
  // No remote values are set: the reset works on the fields alone.
  AdConfig config;
  config.providers = {"admob"};
  // Each field starts away from its default, so one that the reset missed would show in the checks
  // below.
  config.showBanner = config.showInterstitial = config.showRewardedVideo = config.isInit = true;
  config.showInterval = config.showVideoTimes = config.menuVideoInterval = config.resumeVideo = config.delay =
      5;
  config.SetDefaultValue();
  EXPECT_EQ(config.providers, (std::vector<std::string>{"admob"}));
  EXPECT_FALSE(config.showBanner || config.showInterstitial || config.showRewardedVideo || config.isInit);
  EXPECT_EQ(config.showInterval + config.showVideoTimes + config.menuVideoInterval + config.resumeVideo +
                config.delay,
            0);
}

TEST_F(AdConfigTest, OnAdmobBiddingReadySetsTheClassWideFlag) {
  // This holds only because the fixture has just reset the class state.
  EXPECT_FALSE(AdConfig::admobBiddingReady);
  AdConfig::OnAdmobBiddingReady();
  EXPECT_TRUE(AdConfig::admobBiddingReady);
}

}  // namespace
