// The table of web client cases (tests/web/net/web-client-cases.txt) against the real mahjong-services,
// through the desktop's client; the browser's check page runs the same table in headless Chromium.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/WebClient.h"
#include "tests/support/ServicesProcess.h"
#include "tests/web/net/WebClientCases.h"

namespace {

std::string ReadCases() {
  std::ifstream in(std::string(MAHJONG_TEST_SOURCE_DIR) + "/web/net/web-client-cases.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WebClientCases, TheDesktopClientAnswersEveryCaseOfTheTable) {
  std::vector<webcases::Case> cases;
  std::string why;
  ASSERT_TRUE(webcases::ParseCases(ReadCases(), cases, why)) << why;
  testing_support::ServicesProcess server(webcases::FailArguments(cases));
  ASSERT_TRUE(server.ok()) << server.error();
  engine::WebClient client;
  webcases::CaseRun run(client, server.BaseUrl(), cases, false);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!run.Done() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(run.Done()) << "the cases did not end in two minutes";
  for (const std::string& line : run.Results()) {
    EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
  }
  EXPECT_EQ(run.Results().size(), cases.size());
}

TEST(WebClientCases, ATableWithABadLineIsRefusedNamingTheLine) {
  std::vector<webcases::Case> cases;
  std::string why;
  EXPECT_FALSE(webcases::ParseCases("# a comment\nfile | /x | - | - | ok | 200\n", cases, why));
  EXPECT_EQ(why, "line 2: 11 fields expected, 6 found");
  EXPECT_FALSE(webcases::ParseCases("a | /x | - | - | ok | 200 | - | HTTP 404 | no | = | =\n", cases, why));
  EXPECT_EQ(why, "line 1: a case that fails names its error, one that passes none");
}

}  // namespace
