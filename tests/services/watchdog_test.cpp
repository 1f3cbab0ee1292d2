/*
 * Drives the gate check against a real local HTTP server and looks at the three flags, the
 * callback and the requests sent. CheckDog queues a request, frames run until the downloader is
 * idle or the answer has been taken in, and then the results are compared. Each TestHost resets
 * the singletons, so the flags start afresh with it. The default endpoint is static and outlives a
 * host, so tests that set it clear it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PlatformInfo.h"
#include "services/ads/WatchDog.h"
#include "services/core/AssetDownloader.h"
#include "services/core/VantorUtils.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"
#include "tools/services_server/ServicesServer.h"

using services_test::RunUntilReal;
using testing_support::TestHost;
using VantorSDK::AssetDownloader;
using VantorSDK::WatchDog;

namespace {

// Serves as the end condition where no callback may come. Both parts are needed: a request may be
// running with an empty queue, or waiting while none runs.
bool DownloaderIdle() {
  AssetDownloader* d = AssetDownloader::Instance();
  return !d->isRunning() && d->QueuedCount() == 0;
}

// Until an answer arrives isDog is true, so a caller that asks early is told to block.
TEST(WatchDog, FlagsStartBlocking) {
  TestHost host;
  WatchDog* dog = WatchDog::Instance();
  EXPECT_FALSE(dog->isInit());
  EXPECT_TRUE(dog->isDog());
  EXPECT_FALSE(dog->isTeu());
}

TEST(WatchDog, AnswersSetTheFlagsOnlyWhenReadable) {
  struct Case {
    const char* body;
    int status;
    bool init, dog, teu;
    int callbacks;
    int unreadableLines;  // an answer that came but cannot be read is logged, once
  };
  // Key order and extra keys do not matter, but both values must be present as integers: the text
  // "0" makes the whole answer unreadable. An empty body with status 200 also counts as
  // unreadable. The last body is well formed, yet status 500 keeps it from being used, and no
  // unreadable line is logged.
  const Case cases[] = {
      {R"({"is_hit":0,"is_teu":1})", 200, true, false, true, 1, 0},
      {R"({"is_hit":1,"is_teu":0})", 200, true, true, false, 1, 0},
      {R"({"is_teu":0,"is_hit":0,"extra":"x"})", 200, true, false, false, 1, 0},
      {"<html>gateway</html>", 200, false, true, false, 0, 1},
      {R"({"is_hit":"0","is_teu":1})", 200, false, true, false, 0, 1},
      {R"({"is_hit":0})", 200, false, true, false, 0, 1},
      {R"([0,1])", 200, false, true, false, 0, 1},
      {"", 200, false, true, false, 0, 1},
      {R"({"is_hit":0,"is_teu":0})", 500, false, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Built inside the loop so that an earlier case's answer cannot leave isInit set for the next
    // one.
    TestHost host;
    tools::ServicesServer server;
    ASSERT_TRUE(server.ok());
    server.SetGateAnswer(c.body, c.status);
    WatchDog* dog = WatchDog::Instance();
    int callbacks = 0;
    dog->CheckDog(server.GateEndpoint(), [&] { ++callbacks; });
    ASSERT_TRUE(RunUntilReal(host, [&] { return DownloaderIdle(); }));
    EXPECT_EQ(dog->isInit(), c.init);
    EXPECT_EQ(dog->isDog(), c.dog);
    EXPECT_EQ(dog->isTeu(), c.teu);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(host.CountLog("WatchDog: the gate's answer cannot be read", engine::LogLevel::Warning),
              c.unreadableLines);
    // A failing status is asked for once and then retried three times, 1 + 3 = 4. An unreadable
    // body with status 200 is not retried.
    EXPECT_EQ(server.RequestCount(WatchDog::kGatePath), c.status == 200 ? 1 : 4);  // retry 3 on failure
  }
}

TEST(WatchDog, TheRequestCarriesTheApplicationIdAndTheUtcTimeStamp) {
  TestHost host;
  tools::ServicesServer server;
  ASSERT_TRUE(WatchDog::SetDefaultEndpoint(server.GateEndpoint()));
  server.SetGateAnswer(R"({"is_hit":0,"is_teu":0})");
  WatchDog* dog = WatchDog::Instance();
  // Taken before the request; together with the reading at the end it brackets the stamp that was
  // sent, as the simulated clock moves while frames run.
  int32_t before = VantorSDK::VantorUtils::GetTimeStamp(true);
  // An empty endpoint means the default one, set above to the local server.
  dog->CheckDog("", nullptr);
  ASSERT_TRUE(RunUntilReal(host, [&] { return dog->isInit(); }));
  WatchDog::SetDefaultEndpoint("");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query["req"], engine::PlatformInfo::ApplicationId());
  int32_t t = VantorSDK::VantorUtils::ParserInt(requests[0].query["t"], -1);
  EXPECT_GE(t, before);
  EXPECT_LE(t, VantorSDK::VantorUtils::GetTimeStamp(true));
}

TEST(WatchDog, AfterAnAnswerTheCallbackRunsAtOnceWithoutARequest) {
  TestHost host;
  tools::ServicesServer server;
  server.SetGateAnswer(R"({"is_hit":0,"is_teu":1})");
  WatchDog* dog = WatchDog::Instance();
  dog->CheckDog(server.GateEndpoint(), nullptr);
  ASSERT_TRUE(RunUntilReal(host, [&] { return dog->isInit(); }));
  int callbacks = 0;
  dog->CheckDog(server.GateEndpoint(), [&] { ++callbacks; });
  // Checked before another frame runs, so the callback must have been called inside CheckDog
  // itself.
  EXPECT_EQ(callbacks, 1);
  // Gives a wrongly queued second request time to reach the server before the count is read.
  host.RunFrames(3);
  EXPECT_EQ(server.RequestCount(WatchDog::kGatePath), 1);
}

TEST(WatchDog, NoServerLeavesTheFlagsForTheRunAndCallsNothing) {
  TestHost host;
  std::string endpoint;
  {
    tools::ServicesServer gone;  // a port that nothing listens on once it closes
    // The address is copied out while the server still exists; leaving the block closes its port.
    endpoint = gone.GateEndpoint();
  }
  WatchDog* dog = WatchDog::Instance();
  int callbacks = 0;
  dog->CheckDog(endpoint, [&] { ++callbacks; });
  ASSERT_TRUE(RunUntilReal(host, [&] { return DownloaderIdle(); }));
  // The first attempt and three retries, all refused.
  EXPECT_EQ(AssetDownloader::Instance()->RequestCount(), 4);
  EXPECT_FALSE(dog->isInit());
  EXPECT_TRUE(dog->isDog());
  EXPECT_FALSE(dog->isTeu());
  EXPECT_EQ(callbacks, 0);
}

TEST(WatchDog, EndpointSettingTakesOnlyHttpAddresses) {
  EXPECT_FALSE(WatchDog::SetDefaultEndpoint("file:///tmp/gate"));
  EXPECT_EQ(WatchDog::DefaultEndpoint().rfind("https://", 0), 0u);
  EXPECT_NE(WatchDog::DefaultEndpoint().find(WatchDog::kGatePath), std::string::npos);
  ASSERT_TRUE(WatchDog::SetDefaultEndpoint("http://127.0.0.1:9/watch/cat.php"));
  EXPECT_EQ(WatchDog::DefaultEndpoint(), "http://127.0.0.1:9/watch/cat.php");
  WatchDog::SetDefaultEndpoint("");
}

TEST(WatchDog, ParseAnswerNeedsAnObjectWithTwoIntegers) {
  WatchDog::Answer answer;
  EXPECT_TRUE(WatchDog::ParseAnswer(R"({"is_hit":2,"is_teu":1})", answer));
  EXPECT_FALSE(answer.isHit);  // only 1 blocks
  EXPECT_TRUE(answer.isTeu);
  // 1.0 is a floating-point number in JSON, so it is refused although its value is whole.
  EXPECT_FALSE(WatchDog::ParseAnswer(R"({"is_hit":1.0,"is_teu":1})", answer));
  EXPECT_FALSE(WatchDog::ParseAnswer("", answer));
  // This is valid JSON, but not an object.
  EXPECT_FALSE(WatchDog::ParseAnswer("null", answer));
}

}  // namespace
