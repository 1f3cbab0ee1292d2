// The common start of every adapter: ids and priorities read under its provider key, the two log lines,
// and the first requests of OnInit announced before they are made.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "services/ads/AdBase.h"
#include "services/ads/AdConfig.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"

using VantorSDK::AdBase;

namespace {

// Records its requests into the same list as the events it reports, so their order can be checked.
class RecordingAdapter : public AdBase {
 public:
  std::string ToString() const override { return "admob"; }
  void RequestBanner() override { trail.push_back("RequestBanner"); }
  void RequestInterstitial() override { trail.emplace_back("RequestInterstitial"); }
  void RequestVideo() override { trail.push_back("RequestVideo"); }
  std::vector<std::string> trail;
};

struct AdapterBaseTest : ::testing::Test {
  void SetUp() override {
    // The sink captures this fixture by pointer and is installed globally in the log, so TearDown
    // has to replace it before the fixture is destroyed. Otherwise a later log line would write
    // into a dead vector.
    engine::Log::SetCaptureSink([this](const engine::LogLine& line) { logs.push_back(line.text); });
  }
  void TearDown() override { engine::Log::SetCaptureSink({}); }

  // Each call replaces the config and then runs Init again. The adapter keeps the raw config
  // pointer, so the config lives in the fixture, and it is declared before the adapter so that it
  // is destroyed after it.
  void Start(std::map<std::string, std::string> values, bool banner, bool full, bool video) {
    config = services_test::MakeConfig(std::move(values));
    config->showBanner = banner;
    config->showInterstitial = full;
    config->showRewardedVideo = video;
    // The callback writes to the same trail as the request overrides, which is what makes the
    // order of an event and its request visible. It also checks that the adapter passes itself as
    // the sender.
    adapter.Init(nullptr, config.get(), true, [this](AdBase* ad, AdBase::AdEvent event) {
      EXPECT_EQ(ad, &adapter);
      adapter.trail.push_back("event " + std::to_string(event));
    });
  }
  // Matches a whole line including the prefix, not a part of it, so a changed word, space or
  // number in a log text fails the test.
  bool Logged(const std::string& text) const {
    for (const auto& line : logs) {
      if (line == "[VantorSDK]:" + text) return true;
    }
    return false;
  }

  testing_support::TestHost host;
  std::unique_ptr<VantorSDK::AdConfig> config;
  RecordingAdapter adapter;
  std::vector<std::string> logs;
};

// All three formats have a non-zero priority and an id here, so tests using this set can attribute
// a missing request to the switches. The fb_b entry belongs to another provider and shares the
// string with admob_b.
const std::map<std::string, std::string> kAllOn = {
    {"banner_opts", "admob_b=2;fb_b=5"},
    {"full_opts", "admob_f=3"},
    {"video_opts", "admob_v=4"},
    {"admob_ids", "app_key=ca-app;admob_b=B1;admob_f=F1;admob_v=V1"},
};

TEST_F(AdapterBaseTest, UnitIdsComeFromTheProviderGroupAndEmptyValuesNeverClearThem) {
  struct Case {
    std::string ids;
    std::string banner, interstitial, video, appKey;
  };
  // In the first case the later empty admob_b leaves B1 in place, while in the second a later
  // non-empty value replaces it, giving B2. The third mixes in a foreign key and an unknown
  // suffix, which must not reach any field. The last has only empty values, so the fields stay
  // empty.
  const std::vector<Case> cases = {
      {"admob_b=B1;admob_b=", "B1", "", "", ""},
      {"admob_b=B1;admob_b=B2", "B2", "", "", ""},
      {"app_key=K;admob_f=F;admob_v=V;fb_b=other;admob_x=9", "", "F", "V", "K"},
      {"app_key=;admob_v=", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids);
    // A fresh adapter for each case keeps ids from the previous one out of the result. This
    // matters because an empty value does not clear a field.
    adapter = RecordingAdapter();
    Start({{"admob_ids", c.ids}}, false, false, false);
    EXPECT_EQ(adapter.idBanner, c.banner);
    EXPECT_EQ(adapter.idInterstitail, c.interstitial);
    EXPECT_EQ(adapter.idVideo, c.video);
    EXPECT_EQ(adapter.appKey, c.appKey);
  }
}

TEST_F(AdapterBaseTest, PrioritiesAreReadUnderTheKeyAndUnparsableOnesAreZero) {
  // All formats are switched on, so only the priorities can hold a request back. The text x gives
  // 0, the repeated admob_f takes its last value 7, and fb_v=9 is not under the admob key, so the
  // video priority stays 0.
  Start({{"banner_opts", "admob_b=x"}, {"full_opts", "admob_f=1;admob_f=7"}, {"video_opts", "fb_v=9"}}, true,
        true, true);
  EXPECT_EQ(adapter.priorityBanner, 0);
  EXPECT_EQ(adapter.priorityInterstitial, 7);
  EXPECT_EQ(adapter.priorityVideo, 0);
  // admob_b=x: no banner is announced or requested, the interstitial is.
  EXPECT_EQ(adapter.trail, (std::vector<std::string>{"event 11", "RequestInterstitial"}));
  EXPECT_TRUE(
      Logged("AdSdk GetPriority admob priorityBanner = 0, priorityInterstitial = 7, priorityVideo = 0"));
}

TEST_F(AdapterBaseTest, RequestEventsGoOutBeforeTheirRequestsInFormatOrder) {
  Start(kAllOn, true, true, true);
  // The whole trail is compared, so each event must come directly before its own request, and the
  // formats must go banner, interstitial, video. Announcing all three first and requesting
  // afterwards would fail.
  EXPECT_EQ(adapter.trail, (std::vector<std::string>{"event 13", "RequestBanner", "event 11",
                                                     "RequestInterstitial", "event 12", "RequestVideo"}));
  EXPECT_TRUE(
      Logged("AdSdk Init admob, conf.showBanner: True, conf.showInterstitial: True, "
             "conf.showRewardedVideo: True"));
  EXPECT_TRUE(
      Logged("AdSdk Init admob, appKey: ca-app, idInterstitail: F1, priorityInterstitial = 3, idVideo: V1, "
             "idBanner: B1, priorityVideo = 4"));
}

TEST_F(AdapterBaseTest, SwitchedOffFormatsAreNeverRequestedWhateverThePriorities) {
  // The priorities are 2, 3 and 4, all enough for a request, yet only the interstitial goes out
  // because its switch alone is on.
  Start(kAllOn, false, true, false);
  EXPECT_EQ(adapter.trail, (std::vector<std::string>{"event 11", "RequestInterstitial"}));
  EXPECT_TRUE(
      Logged("AdSdk Init admob, conf.showBanner: False, conf.showInterstitial: True, "
             "conf.showRewardedVideo: False"));
}

TEST_F(AdapterBaseTest, InitStartsAfreshAndSafeCallbackWithoutCallbackIsQuiet) {
  // Dirty values are set first so that the reset in Init can be seen. On a new adapter the checks
  // below could pass without any reset.
  adapter.bannerFailedTimes = adapter.interstitialFailedTimes = adapter.rewardVideoFailedTimes = 3;
  adapter.bannerLoaded = adapter.interstitialLoaded = true;
  config = services_test::MakeConfig({});
  adapter.Init(nullptr, config.get(), false, nullptr);
  EXPECT_EQ(adapter.bannerFailedTimes + adapter.interstitialFailedTimes + adapter.rewardVideoFailedTimes, 0);
  EXPECT_FALSE(adapter.bannerLoaded || adapter.interstitialLoaded);
  EXPECT_FALSE(adapter.gdprAgreeState);
  EXPECT_EQ(adapter.adConf, config.get());
  // With a null callback stored, calling it unchecked would throw std::bad_function_call, so
  // reaching the next line is itself part of the check.
  adapter.SafeCallback(AdBase::banner_loaded);
  EXPECT_TRUE(adapter.trail.empty());
}

}  // namespace
