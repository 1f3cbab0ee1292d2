// The sample data that `mahjong-services` serves to the ads demo and `scripts/run --services`, as the
// mediation core reads it: the rate prompt must come with the remote settings and with the CDN file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Paths.h"
#include "services/ads/AdSdk.h"
#include "services/ads/CsvParser.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"

namespace apptest {
namespace {

const std::filesystem::path kSample = engine::Paths::ResourcesDir() / "Services";

std::string AppOptsOfRemoteSettings() {
  nlohmann::json settings;
  std::ifstream(kSample / "remote-settings/com.mirelo.mahjong.json") >> settings;
  return settings.value("app_opts", "");
}

std::string AppOptsOfCdnFile() {
  std::ifstream in(kSample / "vantor/orvex_remote_config/com.mirelo.mahjong.csv");
  std::string line;
  while (VantorSDK::CsvParser::ReadLine(in, line)) {
    const std::vector<std::string> fields = VantorSDK::CsvParser::EnumerateCsvLine(line);
    if (fields.size() > 2 && fields[0] == "app_opts") return fields[2];
  }
  return {};
}

TEST(AdsDemoSampleData, BothSourcesAskForTheRatePromptEveryThirdWin) {
  const struct {
    const char* source;
    std::string appOpts;
  } cases[] = {{"remote settings", AppOptsOfRemoteSettings()}, {"CDN file", AppOptsOfCdnFile()}};
  for (const auto& c : cases) {
    testing_support::TestHost host;
    ASSERT_FALSE(c.appOpts.empty()) << c.source << ": no app_opts";
    VantorSDK::AdSdk* sdk = VantorSDK::AdSdk::Instance();
    sdk->adConfig = services_test::MakeConfig({{"app_opts", c.appOpts}});
    EXPECT_EQ(sdk->GetRatePopTimes(), 3) << c.source << ": " << c.appOpts;
  }
}

}  // namespace
}  // namespace apptest
