#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "services/core/AssetDownloader.h"
#include "services/core/VantorUtils.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"
#include "tools/services_server/ServicesServer.h"

using services_test::RunUntilReal;
using testing_support::TestHost;
using VantorSDK::AssetDownloader;

namespace {

// The server and the host are members, so they exist before SetUp and outlive the test body. The
// downloader is a shared instance the fixture only points to and does not own.
struct DownloaderTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    downloader = AssetDownloader::Instance();
    ASSERT_NE(downloader, nullptr);
  }
  // Needs both checks: an empty queue can still have a task in progress, and a stopped downloader
  // could still have tasks waiting.
  bool Idle() { return !downloader->isRunning() && downloader->QueuedCount() == 0; }

  TestHost host;
  tools::ServicesServer server;
  AssetDownloader* downloader = nullptr;
};

TEST_F(DownloaderTest, TwoRequestsForOneUrlMakeOneRequestAndTwoCallbacksInOrder) {
  server.SetFile("/conf.json", "{\"a\":1}", "application/json");
  std::vector<std::string> got;
  std::string url = server.BaseUrl() + "/conf.json";
  downloader->DownloadContent(url, 0, 3, [&](const std::string& t) { got.push_back("first:" + t); });
  // Made before the host runs another frame, while the first request is still pending, so it joins
  // that task and its callback is added behind the first.
  downloader->DownloadContent(url, 0, 3, [&](const std::string& t) { got.push_back("second:" + t); });
  ASSERT_TRUE(RunUntilReal(host, [&] { return got.size() == 2; }));
  EXPECT_EQ(got, (std::vector<std::string>{"first:{\"a\":1}", "second:{\"a\":1}"}));
  EXPECT_EQ(server.RequestCount("/conf.json"), 1);
  EXPECT_TRUE(Idle());
}

TEST_F(DownloaderTest, AFileRequestMergedIntoAContentTaskReceivesTheText) {
  server.SetFile("/icon.png", "PNGDATA");
  std::string url = server.BaseUrl() + "/icon.png";
  std::string content, file;
  downloader->DownloadContent(url, 0, 1, [&](const std::string& t) { content = t; });
  // The first request decides the kind of the task. This one asks for a file but joins a content
  // task, so its callback gets the text and not a path.
  downloader->DownloadFile(url, 0.2f, 1, [&](const std::string& t) { file = t; });
  ASSERT_TRUE(RunUntilReal(host, [&] { return !file.empty(); }));
  EXPECT_EQ(content, "PNGDATA");
  EXPECT_EQ(file, "PNGDATA");
  EXPECT_FALSE(AssetDownloader::IsAssetCached(url));  // the content task wrote no file
}

TEST_F(DownloaderTest, AFileTaskWritesTheCacheFileNamedByTheUrlsDigest) {
  std::string url = server.BaseUrl() + "/pic/x.png";
  server.SetFile("/pic/x.png", "IMG");
  // An uncached URL gives an empty path, which a caller has to test for before opening the file.
  EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(url), "");
  std::string path;
  downloader->DownloadFile(url, 0, 1, [&](const std::string& p) { path = p; });
  ASSERT_TRUE(RunUntilReal(host, [&] { return !path.empty(); }));
  // The name is the digest of the whole URL and not of the content, so "x.png" does not appear in
  // it, and the same URL leads to the same file whatever the server sends.
  EXPECT_EQ(path, host.dataDir().string() + "/" + VantorSDK::VantorUtils::Md5Sum(url));
  EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(url), path);
  std::string bytes;
  ASSERT_TRUE(engine::Files::ReadAll(path, bytes));
  EXPECT_EQ(bytes, "IMG");
}

TEST_F(DownloaderTest, RetryOneFailingTwiceMakesTwoAttemptsNoCallbackAndTheNextTaskRuns) {
  server.FailPath("/bad", 500);
  server.SetFile("/good", "ok");
  int badCalls = 0;
  std::string good;
  // The third argument counts the retries after the first try, so 1 allows two requests in all.
  downloader->DownloadContent(server.BaseUrl() + "/bad", 0, 1, [&](const std::string&) { ++badCalls; });
  downloader->DownloadContent(server.BaseUrl() + "/good", 0, 0, [&](const std::string& t) { good = t; });
  // The failing download never calls back, so the arrival of the next one is the sign that it has
  // been given up.
  ASSERT_TRUE(RunUntilReal(host, [&] { return !good.empty(); }));
  EXPECT_EQ(badCalls, 0);
  EXPECT_EQ(server.RequestCount("/bad"), 2);
  auto requests = server.Requests();
  // The order matters as much as the count: both tries for /bad come before /good, so a retry is
  // not put behind the waiting tasks.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/bad");
  EXPECT_EQ(requests[1].path, "/bad");
  EXPECT_EQ(requests[2].path, "/good");
  EXPECT_TRUE(Idle());
}

// A download that fails every try is given up with one line naming it, not one line per try.
TEST_F(DownloaderTest, ADownloadGivenUpAfterItsRetriesIsLoggedOnce) {
  server.FailPath("/gone", 500);
  server.SetFile("/after", "ok");
  const std::string url = server.BaseUrl() + "/gone";
  std::string after;
  // Two retries make three tries, the number that the log line has to name.
  downloader->DownloadContent(url, 0, 2, [](const std::string&) {});
  downloader->DownloadContent(server.BaseUrl() + "/after", 0, 0, [&](const std::string& t) { after = t; });
  ASSERT_TRUE(RunUntilReal(host, [&] { return !after.empty(); }));
  EXPECT_EQ(server.RequestCount("/gone"), 3);
  EXPECT_EQ(host.CountLog("AssetDownloader gave up on " + url + " after 3 tries"), 1);
}

// A redirect that leaves the server's host is not followed: one line, no retry, no callback, and the
// other host is never asked; content and file tasks alike.
TEST_F(DownloaderTest, ARedirectOffTheHostGivesUpTheDownloadAtOnceWithOneLine) {
  for (bool isContent : {true, false}) {
    SCOPED_TRACE(isContent ? "content" : "file");
    host.ClearLogs();
    const std::string path = isContent ? "/conf.json" : "/pic.png";
    server.SetFile(path, "body");
    server.SetFailMode(path, tools::FailMode::RedirectAway);
    server.SetFile("/after", "ok");
    const std::string url = server.BaseUrl() + path;
    int calls = 0;
    std::string after;
    downloader->Download(isContent, url, 0, 3, false, [&](const std::string&) { ++calls; });
    downloader->DownloadContent(server.BaseUrl() + "/after", 0, 0, [&](const std::string& t) { after = t; });
    ASSERT_TRUE(RunUntilReal(host, [&] { return !after.empty(); }));
    EXPECT_EQ(calls, 0);
    int asked = 0, away = 0;
    for (const auto& request : server.Requests()) {
      asked += request.path == path;
      away += request.query.count("away") > 0;
    }
    EXPECT_EQ(asked, 1) << "a refused redirect is not tried again";
    EXPECT_EQ(away, 0) << "the other host was asked";
    EXPECT_EQ(host.CountLog("AssetDownloader gave up on " + url), 1);
    EXPECT_EQ(host.CountLog("redirect to another host (localhost)"), 1);
    EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(url), "");
    server.ClearFailMode(path);
    server.SetFile("/after", "");
  }
}

TEST_F(DownloaderTest, AFailureThenSuccessWithinTheRetriesCallsBackOnce) {
  // The path fails with 503 for its first two requests and then serves the file. Three retries
  // allow four requests, so the third succeeds and the fourth is never made.
  server.FailPath("/flaky", 503, 2);
  server.SetFile("/flaky", "finally");
  std::vector<std::string> got;
  downloader->DownloadContent(server.BaseUrl() + "/flaky", 0, 3,
                              [&](const std::string& t) { got.push_back(t); });
  ASSERT_TRUE(RunUntilReal(host, [&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<std::string>{"finally"});
  EXPECT_EQ(server.RequestCount("/flaky"), 3);
}

TEST_F(DownloaderTest, AThrowingCallbackIsLoggedAndTheQueueMovesOn) {
  server.SetFile("/one", "1");
  server.SetFile("/two", "2");
  int afterThrow = 0;
  std::string second;
  downloader->DownloadContent(server.BaseUrl() + "/one", 0, 0,
                              [](const std::string&) { throw std::runtime_error("requester broke"); });
  // Joins the task whose first callback throws. The exception must be caught around that callback
  // alone, or this requester would get nothing and /two would never start.
  downloader->DownloadContent(server.BaseUrl() + "/one", 0, 0, [&](const std::string&) { ++afterThrow; });
  downloader->DownloadContent(server.BaseUrl() + "/two", 0, 0, [&](const std::string& t) { second = t; });
  ASSERT_TRUE(RunUntilReal(host, [&] { return !second.empty(); }));
  EXPECT_EQ(afterThrow, 1);
  EXPECT_EQ(host.CountLog("requester broke"), 1);
  EXPECT_TRUE(Idle());
}

TEST_F(DownloaderTest, ARequesterAskingForTheSameUrlInItsCallbackGetsAFreshRequest) {
  server.SetFile("/again", "x");
  std::string url = server.BaseUrl() + "/again";
  int calls = 0;
  downloader->DownloadContent(url, 0, 0, [&](const std::string&) {
    ++calls;
    // The finished task must no longer accept requesters while its callbacks run. If this request
    // joined it, no second download would be made and the wait for two calls would not end well.
    // The count check keeps the inner callback from asking again.
    if (calls == 1) downloader->DownloadContent(url, 0, 0, [&](const std::string&) { ++calls; });
  });
  ASSERT_TRUE(RunUntilReal(host, [&] { return calls == 2; }));
  EXPECT_EQ(server.RequestCount("/again"), 2);
}

// Stands outside the fixture because no server is needed.
TEST(DownloaderLinks, ALinkThatIsNotHttpFailsWithoutACallback) {
  TestHost host;
  AssetDownloader* downloader = AssetDownloader::Instance();
  int calls = 0;
  downloader->DownloadContent("file:///etc/passwd", 0, 1, [&](const std::string&) { ++calls; });
  // No callback will come, so the idle state is the only thing to wait for.
  ASSERT_TRUE(RunUntilReal(host, [&] { return !downloader->isRunning() && downloader->QueuedCount() == 0; }));
  EXPECT_EQ(calls, 0);
  // A refused link is still treated as a failed try: one retry makes two, both counted although
  // neither calls back.
  EXPECT_EQ(downloader->RequestCount(), 2);
}

}  // namespace
