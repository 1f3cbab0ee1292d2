// `mahjong-tool services config` as a program against the real `mahjong-services` on the sample data:
// the figures it prints, from the remote-settings service, and the same figures from the CDN file when
// the settings document is withheld.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ServicesProcess.h"
#include "tests/support/TestHost.h"

using testing_support::ServicesProcess;

namespace {

// A code of -1 means that the tool could not be started or did not exit normally, which keeps it
// apart from the tool's own exit codes.
struct ToolRun {
  int code = -1;
  std::string out;
  double seconds = 0;
};

// Runs the tool through the shell and waits for it to end. The arguments are inserted unquoted so
// that the shell splits them into options, while the data folder is quoted to survive spaces.
// Error output is discarded, which leaves only standard output in the result, so the callers can
// parse it as one JSON document.
ToolRun RunTool(const std::string& args, const std::filesystem::path& dataDir) {
  const std::string command = std::string(MAHJONG_TEST_BINARY_DIR) + "/app/mahjong-tool --data-dir '" +
                              dataDir.string() + "' services config " + args + " 2>/dev/null";
  ToolRun run;
  auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  // Output is read to its end before pclose, so the tool is not left blocked on a full pipe. Only
  // the n bytes just read are appended, because the last block is usually shorter than 4096.
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  // The wait status packs more than the exit code, so the code is extracted only after a normal
  // exit.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// The figures of the sample data (resources/Services), as the game reads them.
void ExpectSampleFigures(const nlohmann::json& j) {
  EXPECT_EQ(j["isInit"], true);
  EXPECT_EQ(j["bidding"], false);
  EXPECT_EQ(j["providers"], nlohmann::json::parse(R"(["admob","fb","orv","own"])"));
  EXPECT_EQ(j["showBanner"], true);
  EXPECT_EQ(j["showInterstitial"], true);
  EXPECT_EQ(j["showRewardedVideo"], true);
  EXPECT_EQ(j["showInterval"], 3);
  EXPECT_EQ(j["showVideoTimes"], 20);
  EXPECT_EQ(j["menuVideoInterval"], 10);
  EXPECT_EQ(j["delay"], 2);
  EXPECT_EQ(j["resumeVideo"], 1);
  const auto& networks = j["networks"];
  EXPECT_EQ(networks["admob"]["ids"]["admob_f"], "ca-app-pub-7315640001939482/8487297179");
  EXPECT_EQ(networks["orv"]["ids"]["app_key"], "5c85f6715c6ee4fc0fc04d32");
  EXPECT_EQ(networks["own"]["ids"]["own_b"], "");
  EXPECT_EQ(networks["admob"]["priority"],
            nlohmann::json::parse(R"({"banner":3,"interstitial":4,"video":3})"));
  EXPECT_EQ(networks["own"]["priority"], nlohmann::json::parse(R"({"banner":0,"interstitial":1,"video":0})"));
  EXPECT_FALSE(networks.contains("fb2"));
}

TEST(ServicesConfigTool, PrintsTheSampleConfigurationFromTheService) {
  testing_support::TestHost host;
  ServicesProcess server;
  ASSERT_TRUE(server.ok()) << server.error();
  // The tool gets a folder of its own below the host's, so the two processes do not share a
  // preferences store.
  ToolRun run = RunTool("--services " + server.BaseUrl(), host.dataDir() / "tool");
  ASSERT_EQ(run.code, 0) << run.out;
  nlohmann::json j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["source"], "service");
  ExpectSampleFigures(j);
  // The source field is the tool's own claim; the server's request count confirms that the CDN
  // file was not fetched.
  EXPECT_EQ(server.CountRequests("/vantor/orvex_remote_config/"), 0);
}

TEST(ServicesConfigTool, WithTheSettingsWithheldTheSameFiguresComeFromTheCdn) {
  testing_support::TestHost host;
  // Withholding the settings document leaves the tool without an answer from the service, so it
  // has to wait out the retry windows before it turns to the CDN.
  ServicesProcess server({"--fail", "/remote-settings/com.mirelo.mahjong.json=withhold"});
  ASSERT_TRUE(server.ok()) << server.error();
  ToolRun run = RunTool("--services " + server.BaseUrl(), host.dataDir() / "tool");
  ASSERT_EQ(run.code, 0) << run.out;
  nlohmann::json j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["source"], "cdn");
  ExpectSampleFigures(j);
  // The windows span about 12.4 s, so a bound of 12.0 leaves some slack and still catches a
  // fallback that comes too early.
  EXPECT_GE(run.seconds, 12.0);  // five retry windows first
  EXPECT_EQ(server.CountRequests("/vantor/orvex_remote_config/"), 1);
}

TEST(ServicesConfigTool, RefusesABadServicesAddressAndGivesUpAfterTheWait) {
  testing_support::TestHost host;
  // Exit code 2 stands for refused arguments, here a scheme other than HTTP and a wait of zero.
  // Code 1, further down, stands for a run that ended without a configuration.
  EXPECT_EQ(RunTool("--services ftp://127.0.0.1", host.dataDir() / "tool").code, 2);
  EXPECT_EQ(RunTool("--wait 0", host.dataDir() / "tool").code, 2);
  // Both sources fail here, and a wait of 2 s is also far shorter than the retry windows, so the
  // tool has to give up by its own limit.
  ServicesProcess server({"--fail", "/remote-settings/com.mirelo.mahjong.json=withhold", "--fail",
                          "/vantor/orvex_remote_config/com.mirelo.mahjong.csv=500"});
  ASSERT_TRUE(server.ok()) << server.error();
  ToolRun run = RunTool("--services " + server.BaseUrl() + " --wait 2", host.dataDir() / "tool");
  EXPECT_EQ(run.code, 1);
  // Nothing is printed on failure, so a caller that reads standard output does not receive a
  // partial configuration.
  EXPECT_EQ(run.out, "");
}

}  // namespace
