// `mahjong-tool services ads` as a program against the real `mahjong-services` on the sample data: one
// line per event, a show that ends with ad_closed, a behaviour file whose network never fills, and the
// refusals of bad steps and bad files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ServicesProcess.h"
#include "tests/support/TestHost.h"

using testing_support::ServicesProcess;

namespace {

// The code stays -1 when the tool could not be started or did not exit by itself, so a check for
// exit code 0 or 2 fails in both cases. The lines are the output split at newlines, without the
// newlines.
struct ToolRun {
  int code = -1;
  std::string out;
  std::vector<std::string> lines;
};

// The command goes through the shell that popen starts. The data folder is quoted here, while a
// caller quotes the script inside its own arguments. Error output is dropped unless asked for, so
// that a test can demand that every remaining line is an event.
ToolRun RunAds(const std::string& args, const std::filesystem::path& dataDir, bool withErrors = false) {
  const std::string command = std::string(MAHJONG_TEST_BINARY_DIR) + "/app/mahjong-tool --data-dir '" +
                              dataDir.string() + "' services ads " + args +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  // pclose returns a wait status, not the exit code, so it has to be unpacked first; a tool ended
  // by a signal has no exit code and gives -1.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream text(run.out);
  for (std::string line; std::getline(text, line);) run.lines.push_back(line);
  return run;
}

// The events of one provider, as "name number".
std::vector<std::string> EventsOf(const ToolRun& run, const std::string& key) {
  std::vector<std::string> events;
  // A line such as "  6.250 fb ad_will_open 14" splits into the key "fb", the name and the number,
  // and is kept as "ad_will_open 14". The time is dropped but the order stays.
  const std::regex line(R"(^ *[0-9]+\.[0-9]{3} ([a-z0-9]+) ([a-z_]+) ([0-9]+)$)");
  for (const auto& text : run.lines) {
    std::smatch m;
    if (std::regex_match(text, m, line) && m[1] == key) events.push_back(m[2].str() + " " + m[3].str());
  }
  return events;
}

TEST(AdapterTool, EveryLineIsAnEventAndAShownInterstitialEndsWithAdClosed) {
  testing_support::TestHost host;
  ServicesProcess server;
  ASSERT_TRUE(server.ok()) << server.error();
  ToolRun run = RunAds("--services " + server.BaseUrl() + " --script 'wait 6; show interstitial fb; wait 15'",
                       host.dataDir() / "tool");
  ASSERT_EQ(run.code, 0) << run.out;
  const std::regex line(R"(^ *[0-9]+\.[0-9]{3} (admob|fb|orv) [a-z_]+ [0-9]+$)");
  for (const auto& text : run.lines) EXPECT_TRUE(std::regex_match(text, line)) << text;
  const auto fb = EventsOf(run, "fb");
  ASSERT_GE(fb.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(fb.begin(), fb.begin() + 3),
      (std::vector<std::string>{"banner_request 13", "interstitial_request 11", "rewardvideo_request 12"}));
  // The counts below start at the opening, so a close reported before this show could not stand in
  // for its own.
  auto open = std::find(fb.begin(), fb.end(), "ad_will_open 14");
  ASSERT_NE(open, fb.end()) << run.out;
  EXPECT_EQ(std::count(open, fb.end(), "interstitial_closed 5"), 1);
  EXPECT_EQ(std::count(open, fb.end(), "ad_closed 15"), 1);
}

TEST(AdapterTool, ANetworkThatNeverFillsIsAskedThreeTimesPerFormat) {
  testing_support::TestHost host;
  ServicesProcess server;
  ASSERT_TRUE(server.ok()) << server.error();
  const auto file = host.dataDir() / "never.json";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the tool reads it.
  std::ofstream(file)
      << R"({"networks": {"admob": {"interstitial": {"fill_rate": 0, "failure_texts": ["Nope."]}}}})";
  ToolRun run =
      RunAds("--services " + server.BaseUrl() + " --ad-networks '" + file.string() + "' --script 'wait 20'",
             host.dataDir() / "tool");
  ASSERT_EQ(run.code, 0) << run.out;
  const auto admob = EventsOf(run, "admob");
  // Exactly three: a further attempt within the 20 seconds would fail the test just as a missing
  // one would.
  EXPECT_EQ(std::count(admob.begin(), admob.end(), "interstitial_failed 3"), 3);
  EXPECT_EQ(std::count(admob.begin(), admob.end(), "interstitial_loaded 2"), 0);
}

TEST(AdapterTool, BadStepsAndFilesAreRefusedBeforeAnythingRuns) {
  testing_support::TestHost host;
  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  // The script is cut at the semicolons only, so the message for "wait 1; jump" quotes the step
  // with its leading space.
  const std::vector<Case> cases = {
      {"--script 'wait 1; jump'", 2, "bad step ' jump'"},
      {"--script 'show popup'", 2, "bad step 'show popup'"},
      {"--ad-networks /nonexistent/networks.json", 2, "/nonexistent/networks.json"},
      {"--bogus", 2, "unknown argument '--bogus'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // No server is started for these cases, and error output is joined in because the message is
    // searched for in it.
    ToolRun run = RunAds(c.args, host.dataDir() / "tool", true);
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
}

}  // namespace
