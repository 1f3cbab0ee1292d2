// `mahjong-tool services` through the tool's entry point, against the local services server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/remote/RemoteSettings.h"
#include "engine/scene/SingletonRegistry.h"
#include "services/core/VantorUtils.h"
#include "tests/support/ToolRun.h"
#include "tools/services_server/ServicesServer.h"

namespace {

using Result = testing_support::ToolRun;

// Runs the `services` subcommands inside this process, with a server owned by the fixture playing
// the remote side. A test first sets the server's answer, file or failure, then passes its address
// to Run and checks the exit code, the output and sometimes the number of requests. Singletons are
// reset before the first run and after each one, so no run starts with objects left by another.
class ServicesCommandTest : public ::testing::Test {
 protected:
  ServicesCommandTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-services-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    engine::SingletonRegistry::ResetAll();
    engine::Log::SetOutputSink(nullptr);
  }
  ~ServicesCommandTest() override {
    engine::Paths::SetDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir_.string(), "services"});
    Result r = testing_support::RunToolInProcess(args);
    engine::SingletonRegistry::ResetAll();  // each run of the tool is a new process
    return r;
  }

  std::filesystem::path dir_;
  tools::ServicesServer server;
};

TEST_F(ServicesCommandTest, GatePrintsTheFlagsOfTheAnswer) {
  // is_hit 0 must come out as isDog=false and is_teu 1 as isTeu=true.
  server.SetGateAnswer(R"({"is_hit":0,"is_teu":1})");
  Result r = Run({"gate", "--endpoint", server.GateEndpoint()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "answered=true isInit=true isDog=false isTeu=true\n");
}

// The gate is asked at the server's base, as every other command takes it; a full gate address still works.
TEST_F(ServicesCommandTest, GateTakesTheServersBase) {
  server.SetGateAnswer(R"({"is_hit":1,"is_teu":0})");
  const std::vector<std::vector<std::string>> cases = {{"--endpoint", server.BaseUrl()},
                                                       {"--endpoint", server.BaseUrl() + "/"},
                                                       {"--services", server.BaseUrl()},
                                                       {"--endpoint", server.GateEndpoint()}};
  for (const auto& given : cases) {
    SCOPED_TRACE(given[0] + " " + given[1]);
    std::vector<std::string> args = {"gate"};
    args.insert(args.end(), given.begin(), given.end());
    Result r = Run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "answered=true isInit=true isDog=true isTeu=false\n");
  }
}

// A request that fails says its status and path.
TEST_F(ServicesCommandTest, AFailedRequestNamesItsStatusAndPath) {
  server.FailPath("/watch/cat.php", 404);
  Result gate = Run({"gate", "--endpoint", server.BaseUrl()});
  EXPECT_EQ(gate.code, 1);
  EXPECT_NE(gate.err.find("the gate did not answer: HTTP 404 for /watch/cat.php"), std::string::npos)
      << gate.err;
  server.FailPath("/gone", 503);
  Result fetch = Run({"fetch", server.BaseUrl() + "/gone?x=1"});
  EXPECT_EQ(fetch.code, 1);
  EXPECT_NE(fetch.err.find("fetch failed after 1 attempt(s): HTTP 503 for /gone\n"), std::string::npos)
      << fetch.err;
}

TEST_F(ServicesCommandTest, GateWithoutAnAnswerExitsOne) {
  // Text that is not JSON counts as no answer: isDog is then true and isTeu false, the reverse of
  // the test above.
  server.SetGateAnswer("garbage");
  Result r = Run({"gate", "--endpoint", server.GateEndpoint()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "answered=false isInit=false isDog=true isTeu=false\n");
}

TEST_F(ServicesCommandTest, FetchPrintsTextOrTheCacheFile) {
  server.SetFile("/a.txt", "hello");
  std::string url = server.BaseUrl() + "/a.txt";
  Result text = Run({"fetch", url});
  EXPECT_EQ(text.code, 0) << text.err;
  // The body is printed as it came, with no newline added, unlike the path printed for --file.
  EXPECT_EQ(text.out, "hello");
  Result file = Run({"fetch", url, "--file"});
  EXPECT_EQ(file.code, 0) << file.err;
  // The cache file lies directly in the data directory, named by the MD5 of the whole URL.
  EXPECT_EQ(file.out, (dir_ / VantorSDK::VantorUtils::Md5Sum(url)).string() + "\n");
}

TEST_F(ServicesCommandTest, FetchRetriesAndReportsAFailure) {
  server.FailPath("/gone", 404);
  Result r = Run({"fetch", server.BaseUrl() + "/gone", "--retry", "2"});
  EXPECT_EQ(r.code, 1);
  // --retry counts the extra tries: one first request and two more make three.
  EXPECT_EQ(server.RequestCount("/gone"), 3);
  EXPECT_NE(r.err.find("3 attempt(s)"), std::string::npos);
}

// `services config` says where the configuration came from: the service now, or the values it gave in an
// earlier run when it does not answer; the services' info lines stay out of the way.
TEST_F(ServicesCommandTest, ConfigSaysWhereItCameFromAndKeepsItsInfoLinesBack) {
  std::vector<std::string> infoLines;
  engine::Log::SetFilter(engine::LogLevel::Info);
  engine::Log::SetOutputSink([&](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Info) infoLines.push_back(line.text);
  });
  std::string base;
  {
    tools::ServicesServer::Options options;
    options.dataDir = engine::Paths::ResourcesDir() / "Services";
    tools::ServicesServer sample(options);
    ASSERT_TRUE(sample.ok()) << sample.error();
    base = sample.BaseUrl();
    Result answered = Run({"config", "--services", base, "--wait", "60"});
    EXPECT_EQ(answered.code, 0) << answered.err;
    EXPECT_NE(answered.out.find(R"("source": "service")"), std::string::npos) << answered.out;
  }
  EXPECT_EQ(infoLines.size(), 0u) << infoLines.front() << "\n" << infoLines.back();
  engine::RemoteSettings::Shared().Reset();  // a new run: the values come from the store
  Result stored = Run({"config", "--services", base, "--wait", "60"});
  engine::Log::SetOutputSink(nullptr);
  EXPECT_EQ(stored.code, 0) << stored.err;
  EXPECT_NE(stored.out.find(R"("source": "stored")"), std::string::npos) << stored.out;
  EXPECT_NE(stored.err.find("the remote-settings service did not answer"), std::string::npos) << stored.err;
  EXPECT_EQ(infoLines.size(), 0u) << infoLines.front() << "\n" << infoLines.back();
}

// A script that ends on a shown video runs until the video has closed, not just until it opens.
TEST_F(ServicesCommandTest, AdsScriptEndingOnAShownVideoWaitsForItToClose) {
  tools::ServicesServer::Options options;
  options.dataDir = engine::Paths::ResourcesDir() / "Services";
  tools::ServicesServer sample(options);
  ASSERT_TRUE(sample.ok()) << sample.error();
  Result r = Run({"ads", "--services", sample.BaseUrl(), "--script", "wait 30; show video"});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::size_t opened = r.out.find(" ad_will_open ");
  ASSERT_NE(opened, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" rewardvideo_closed ", opened), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" ad_closed ", opened), std::string::npos) << r.out;
}

TEST_F(ServicesCommandTest, CsvPrintsRowsAndRefusesBadArguments) {
  auto path = dir_ / "remote.csv";
  // The quotes belong to the CSV format and are dropped, and neither the header nor the type
  // column is printed.
  std::ofstream(path) << "key,type,value\nad_provider,string,\"admob=1;own=1\"\n";
  Result r = Run({"csv", path.string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "ad_provider\tadmob=1;own=1\n");
  // A missing file is a failed run with code 1, while the unusable arguments below give 2.
  EXPECT_EQ(Run({"csv", (dir_ / "missing.csv").string()}).code, 1);
  EXPECT_EQ(Run({"fetch"}).code, 2);
  EXPECT_EQ(Run({"fetch", "http://x", "--retry", "many"}).code, 2);
  EXPECT_EQ(Run({"gate", "--endpoint", "file:///etc"}).code, 2);
}

}  // namespace
