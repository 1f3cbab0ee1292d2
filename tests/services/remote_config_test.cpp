// The remote configuration provider against the real `mahjong-services` program on 127.0.0.1: answers from
// the remote-settings service, the retry windows and the CDN fallback, and the CDN downloads that fail (with
// their back-off). The ad configuration is read as the mediation core reads it: a fresh Init every 0.1 s of
// the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/remote/RemoteSettings.h"
#include "services/ads/AdConfig.h"
#include "services/ads/OrvexRemoteConfig.h"
#include "services/core/AssetDownloader.h"
#include "services/core/PubSub.h"
#include "services/core/ServicesEndpoints.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/ServicesProcess.h"
#include "tests/support/TestHost.h"

using testing_support::ServicesProcess;
using testing_support::TestHost;
using VantorSDK::AdConfig;
using VantorSDK::OrvexRemoteConfig;
using VantorSDK::RemoteConfigProvider;
using VantorSDK::ServicesEndpoints;

namespace {

constexpr double kStep = 0.1;  // the mediation core's pace

const char* kSampleCsv =
    "key,type,value,segment,priority\n"
    "ad_provider,string,\"admob=1;fb=0;own=1\",,1\n"
    "ad_opts,string,\"banner_on=1;full_on=1;rewardedvideo_on=0\",,1\n"
    "full_opts_extra,string,\"times=4;video_cap=20\",,1\n";

const std::string kSettingsPath = "/remote-settings/com.mirelo.mahjong.json";
const std::string kCdnPath = "/vantor/orvex_remote_config/com.mirelo.mahjong.csv";

void ResetClassState() {
  AdConfig::ResetClassState();
  OrvexRemoteConfig::ResetClassState();
  RemoteConfigProvider::ResetClassState();
  engine::RemoteSettings::Shared().Reset();
  ServicesEndpoints::Reset();
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() : host(kStep) { ResetClassState(); }
  ~RemoteConfigTest() override { ResetClassState(); }

  // Starts the server on a data folder of its own holding this settings document and CDN file (none
  // when not given), with the extra arguments, and points the services at it.
  void Serve(std::optional<std::string> settings, std::optional<std::string> csv,
             std::vector<std::string> args = {}) {
    std::filesystem::path data = host.dataDir() / ("server" + std::to_string(++servers_));
    std::filesystem::create_directories(data / "remote-settings");
    std::filesystem::create_directories(data / "vantor/orvex_remote_config");
    std::filesystem::copy(engine::Paths::ResourcesDir() / "Services/gate", data / "gate");
    if (settings) std::ofstream(data / kSettingsPath.substr(1), std::ios::binary) << *settings;
    if (csv) std::ofstream(data / kCdnPath.substr(1), std::ios::binary) << *csv;
    args.insert(args.begin(), {"--data", data.string()});
    server.reset();
    server = std::make_unique<ServicesProcess>(args);
    ASSERT_TRUE(server->ok()) << server->error();
    ResetClassState();
    ASSERT_TRUE(ServicesEndpoints::SetBase(server->BaseUrl()));
  }

  // Points the remote-settings service at the server and waits for its answer.
  void FetchSettings() {
    auto& settings = engine::RemoteSettings::Shared();
    ASSERT_TRUE(settings.SetAddress(ServicesEndpoints::RemoteSettings()));
    settings.Fetch();
    ASSERT_TRUE(services_test::RunUntilReal(host, [&] { return !settings.Fetching(); }));
  }

  // One read of the configuration, then one 0.1 s frame (after a moment for the sockets).
  void Step(AdConfig& config) {
    config.Init();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.RunFrames(1);
  }
  double Now() { return host.runtime().clock().time(); }
  int CdnRequests() const { return server->CountRequests(kCdnPath); }

  // Takes the provider past its retry windows, as if the service had answered nothing for 12.4 s.
  static void SkipRetryWindows() { OrvexRemoteConfig::retryTimes = 5; }

  TestHost host;
  std::unique_ptr<ServicesProcess> server;

 private:
  int servers_ = 0;
};

TEST_F(RemoteConfigTest, AServiceThatAnswersAtOnceIsUsedAndTheCdnIsNeverAsked) {
  Serve(R"({"ad_provider":"admob=1;own=1","ad_opts":"banner_on=1"})", kSampleCsv);
  FetchSettings();
  AdConfig config;
  Step(config);
  ASSERT_TRUE(config.isInit);
  EXPECT_EQ(config.providers, (std::vector<std::string>{"admob", "own"}));
  EXPECT_TRUE(config.showBanner);
  EXPECT_TRUE(static_cast<OrvexRemoteConfig&>(*config.remoteConfig).isAvailable);
  EXPECT_EQ(OrvexRemoteConfig::retryTimes, 0);
  EXPECT_EQ(OrvexRemoteConfig::retryStartTime, 0);
  for (int i = 0; i < 200; ++i) Step(config);  // 20 s of further reads
  EXPECT_EQ(CdnRequests(), 0);
  EXPECT_FALSE(RemoteConfigProvider::isFromCDN);
}

TEST_F(RemoteConfigTest, AServiceThatNeverAnswersFallsBackToTheCdnAfterFiveWindows) {
  Serve(R"({"ad_opts":"banner_on=0;full_on=0","only_service":"x"})", kSampleCsv);
  FetchSettings();
  AdConfig config;
  std::vector<double> windowOpened;
  double cdnAskedAt = -1;
  int32_t seenWindows = 0;
  for (int i = 0; i < 400 && !config.isInit; ++i) {
    const double now = Now();
    Step(config);
    if (OrvexRemoteConfig::retryTimes != seenWindows) {
      seenWindows = OrvexRemoteConfig::retryTimes;
      windowOpened.push_back(now);
    }
    if (cdnAskedAt < 0 && RemoteConfigProvider::cdnRequests > 0) cdnAskedAt = now;
  }
  ASSERT_TRUE(config.isInit);
  ASSERT_EQ(windowOpened.size(), 5u);
  EXPECT_NEAR(windowOpened[4] - windowOpened[0], 12.4, 0.15);
  EXPECT_NEAR(cdnAskedAt - windowOpened[4], kStep, 0.01);  // the very next read
  EXPECT_EQ(CdnRequests(), 1);
  // From now on every value comes from the file, also for keys the service knows.
  EXPECT_TRUE(RemoteConfigProvider::isFromCDN);
  EXPECT_EQ(config.providers, (std::vector<std::string>{"admob", "own"}));
  EXPECT_TRUE(config.showBanner);
  EXPECT_TRUE(config.showInterstitial);
  EXPECT_EQ(config.showInterval, 4);
  EXPECT_EQ(config.showVideoTimes, 20);
  EXPECT_EQ(config.GetValue("only_service"), "");
  EXPECT_EQ(engine::RemoteSettings::Shared().GetValue("only_service"), "x");
}

struct CdnCase {
  const char* name;
  const char* csv;
  const char* key;
  const char* value;
};

TEST_F(RemoteConfigTest, CdnRowsAreMatchedByHeaderNameWhateverItsCaseAndTheFirstRowOfAKeyWins) {
  const CdnCase cases[] = {
      {"two rows", "key,type,value,segment,priority\nad_provider,s,admob=1,b,9\nad_provider,s,own=1,a,1\n",
       "ad_provider", "admob=1"},
      {"capitals", "KEY,VALUE\nad_provider,own=1\n", "ad_provider", "own=1"},
      {"spaced header", " Key , Value \nx,\"a=1;b=2\"\n", "x", "a=1;b=2"},
      {"hash column", "key,#note,value\nx,ignored,v\n", "x", "v"},
      {"absent key", "key,value\nx,v\n", "y", ""},
  };
  for (const auto& c : cases) {
    Serve(std::nullopt, c.csv);
    RemoteConfigProvider::FetchFromCDN();
    ASSERT_TRUE(services_test::RunUntilReal(host, [] { return RemoteConfigProvider::isFromCDN; })) << c.name;
    EXPECT_EQ(RemoteConfigProvider::GetValueFromCache(c.key), c.value) << c.name;
  }
}

TEST_F(RemoteConfigTest, TheBiddingVariantReadsTheAbidKeysFromTheService) {
  Serve(R"({"bidding_opts":"admob=1","ad_provider":"fb=1","ad_provider_abid":"admob=1",)"
        R"("banner_opts":"admob_b=1","banner_opts_abid":"admob_b=6","ad_opts":"banner_on=1"})",
        std::nullopt);
  FetchSettings();
  AdConfig config;
  Step(config);
  ASSERT_TRUE(config.isInit);
  EXPECT_TRUE(AdConfig::hasAdmobBidding);
  EXPECT_EQ(config.providers, (std::vector<std::string>{"admob"}));
  EXPECT_EQ(config.GetBannerOpts(), (AdConfig::Options{{"admob_b", "6"}}));
  EXPECT_TRUE(config.showBanner);
}

TEST_F(RemoteConfigTest, EveryInitBroadcastsAlsoWhenTheConfigurationIsNotReady) {
  Serve(R"({"ad_opts":"banner_on=1"})", std::nullopt);
  std::vector<bool> seen;
  VantorSDK::PubSub::Callback<AdConfig*> listener = [&](AdConfig* c) { seen.push_back(c->isInit); };
  VantorSDK::PubSub::AddListener<AdConfig*>(AdConfig::AD_CONFIG_INITED, listener);
  FetchSettings();
  AdConfig config;
  Step(config);
  Step(config);
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
  VantorSDK::PubSub::RemoveListener<AdConfig*>(AdConfig::AD_CONFIG_INITED, listener);
}

TEST_F(RemoteConfigTest, AnUnreachableCdnIsAskedAgainOnlyAfterADoublingWait) {
  Serve(std::nullopt, kSampleCsv, {"--fail", kCdnPath + "=500"});
  SkipRetryWindows();
  AdConfig config;
  std::vector<double> started;
  int32_t seen = 0;
  while (Now() < 40) {
    const double now = Now();
    Step(config);
    if (RemoteConfigProvider::cdnRequests != seen) {
      seen = RemoteConfigProvider::cdnRequests;
      started.push_back(now);
    }
  }
  // Downloads at about 0, 2, 6, 14 and 30 s (each wait after the failure it follows): not ten a second.
  ASSERT_GE(started.size(), 4u);
  ASSERT_LE(started.size(), 5u);
  for (size_t i = 1; i < started.size(); ++i) {
    EXPECT_GE(started[i] - started[i - 1], 2.0 * (1 << (i - 1))) << "download " << i;
  }
  // Each download is the downloader's four attempts (three retries), and each failure one log line.
  EXPECT_LE(CdnRequests(), 4 * static_cast<int>(started.size()));
  EXPECT_EQ(host.CountLog("RemoteConfigProvider FetchFromCDN failed"), RemoteConfigProvider::cdnFailures);
  EXPECT_GE(RemoteConfigProvider::cdnFailures, static_cast<int32_t>(started.size()) - 1);
  // The game goes on: nothing loaded, no configuration, frames still run.
  EXPECT_FALSE(RemoteConfigProvider::isFromCDN);
  EXPECT_FALSE(config.isInit);
  const double before = Now();
  host.RunFrames(1);
  EXPECT_GT(Now(), before);
}

// A CDN download that fails all its tries is told once, by the provider, with the downloader's reason.
TEST_F(RemoteConfigTest, ACdnDownloadThatFailsEveryTryLeavesOneLine) {
  struct Case {
    const char* mode;
    std::string why;
    int requests;
  };
  const Case cases[] = {
      {"500", "gave up after 4 tries: HTTP 500 for " + kCdnPath, 4},
      {"redirect-away", "gave up after 1 try: redirect to another host (localhost) for " + kCdnPath, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Serve(std::nullopt, kSampleCsv, {"--fail", kCdnPath + "=" + c.mode});
    host.ClearLogs();
    RemoteConfigProvider::FetchFromCDN();
    auto* downloader = VantorSDK::AssetDownloader::Instance();
    ASSERT_TRUE(services_test::RunUntilReal(
        host, [&] { return !downloader->isRunning() && downloader->QueuedCount() == 0; }, 60));
    RemoteConfigProvider::FetchFromCDN();
    EXPECT_EQ(CdnRequests(), c.requests);
    EXPECT_EQ(host.CountLog("AssetDownloader gave up"), 0);
    EXPECT_EQ(host.CountLog("RemoteConfigProvider FetchFromCDN failed"), 1);
    EXPECT_EQ(host.CountLog(std::string("FetchFromCDN failed (") + c.why + "), next try in 2 s"), 1);
    EXPECT_EQ(RemoteConfigProvider::cdnFailures, 1);
  }
}

TEST_F(RemoteConfigTest, ABadCdnAnswerLoadsNothingAndALaterGoodOneLoads) {
  for (const char* mode : {"garbage", "empty", "huge", "redirect-loop"}) {
    Serve(std::nullopt, kSampleCsv, {"--fail", kCdnPath + "=" + mode});
    host.ClearLogs();
    RemoteConfigProvider::FetchFromCDN();
    auto* downloader = VantorSDK::AssetDownloader::Instance();
    ASSERT_TRUE(services_test::RunUntilReal(
        host, [&] { return !downloader->isRunning() && downloader->QueuedCount() == 0; }, 60))
        << mode;
    RemoteConfigProvider::FetchFromCDN();  // the next empty answer notices the failure and waits
    EXPECT_FALSE(RemoteConfigProvider::isFromCDN) << mode;
    EXPECT_TRUE(RemoteConfigProvider::configs.empty()) << mode;
    EXPECT_EQ(host.CountLog("RemoteConfigProvider FetchFromCDN failed"), 1) << mode;
    EXPECT_EQ(RemoteConfigProvider::cdnRequests, 1) << mode;
    // Nothing is stuck: once the wait has passed, the same file from a sound server loads.
    Serve(std::nullopt, kSampleCsv);
    RemoteConfigProvider::cdnFailures = 1;
    RemoteConfigProvider::cdnNextTime = Now() + 2.0;
    RemoteConfigProvider::FetchFromCDN();
    EXPECT_EQ(RemoteConfigProvider::cdnRequests, 0) << mode;  // still waiting
    host.RunSeconds(2.5);
    RemoteConfigProvider::FetchFromCDN();
    ASSERT_TRUE(services_test::RunUntilReal(host, [] { return RemoteConfigProvider::isFromCDN; })) << mode;
    EXPECT_EQ(RemoteConfigProvider::GetValueFromCache("ad_provider"), "admob=1;fb=0;own=1") << mode;
  }
}

}  // namespace
