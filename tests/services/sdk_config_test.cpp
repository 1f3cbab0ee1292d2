// The services package's build-time settings from the packaged config resource.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Paths.h"
#include "services/ads/Config.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::Config;

namespace {

class SdkConfigTest : public ::testing::Test {
 protected:
  // The settings are static and outlive a fixture, so an empty config is applied before and after
  // each test to keep its values out of the next one.
  SdkConfigTest() { Config::UpdateConfig({}); }
  ~SdkConfigTest() override {
    // The override points into this host's data folder, so it is dropped before later tests look
    // for the packaged resources.
    engine::Paths::SetResourcesDirOverride({});
    Config::UpdateConfig({});
  }
  // A resources folder holding only the config resource with this text.
  void UseResource(const std::string& text) {
    // May be called repeatedly within a test: existing folders are accepted and the file is
    // overwritten.
    std::filesystem::path dir = host.dataDir() / "resources";
    std::filesystem::create_directories(dir / "VantorSDKConfig");
    // The temporary stream closes at the end of the statement, so the text is on disk before Init
    // reads it.
    std::ofstream(dir / "VantorSDKConfig" / "config.txt") << text;
    engine::Paths::SetResourcesDirOverride(dir);
  }
  TestHost host;
};

TEST_F(SdkConfigTest, ThePackagedResourceIsReadAndLogged) {
  // Starting from 9 shows that the 0 below was written by Init and is not a leftover.
  Config::BANNER_POSITION = 9;
  Config::Init();
  EXPECT_EQ(host.CountLog("[VantorSDK]:VantorSDK Version:1.3.0"), 1);
  EXPECT_EQ(host.CountLog("[VantorSDK]:VantorSDK configObject:0...0"), 1);
  EXPECT_EQ(Config::BANNER_POSITION, 0);
  EXPECT_FALSE(Config::BannerAtTop());
}

TEST_F(SdkConfigTest, BannersGoToTheTopOnlyForPositionOne) {
  const struct {
    int position;
    // The values 2 and -1 show that the test is for exactly 1, not for any nonzero or positive
    // position.
    bool top;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    UseResource(R"({"BannerPosition":)" + std::to_string(c.position) + R"(,"AdOrientation":1})");
    Config::Init();
    EXPECT_EQ(Config::BANNER_POSITION, c.position);
    EXPECT_EQ(Config::AD_ORIENTATION, 1);
    EXPECT_EQ(Config::BannerAtTop(), c.top) << c.position;
  }
}

TEST_F(SdkConfigTest, AnUnreadableResourceIsAnErrorAndChangesNothing) {
  // A cut-off document, an array instead of an object, and a member of the wrong type. In the last
  // one AdOrientation is a valid 1, yet it must stay 2: a config is applied whole or not at all.
  const char* texts[] = {"{\"BannerPosition\":", "[1,2]", "{\"BannerPosition\":\"top\",\"AdOrientation\":1}"};
  for (const char* text : texts) {
    Config::BANNER_POSITION = 1;
    Config::AD_ORIENTATION = 2;
    UseResource(text);
    host.ClearLogs();
    Config::Init();
    EXPECT_EQ(Config::BANNER_POSITION, 1) << text;
    EXPECT_EQ(Config::AD_ORIENTATION, 2) << text;
    EXPECT_EQ(host.CountLog("config resource VantorSDKConfig/config unreadable", engine::LogLevel::Error), 1)
        << text;
    EXPECT_EQ(host.CountLog("configObject:"), 0) << text;
  }
}

TEST_F(SdkConfigTest, AMissingResourceIsAnErrorAndChangesNothing) {
  Config::BANNER_POSITION = 1;
  engine::Paths::SetResourcesDirOverride(host.dataDir() / "empty");
  Config::Init();
  EXPECT_EQ(Config::BANNER_POSITION, 1);
  EXPECT_EQ(host.CountLog("resource not found: 'VantorSDKConfig/config'", engine::LogLevel::Error), 1);
}

}  // namespace
