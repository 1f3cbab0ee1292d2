// `mahjong-tool services` through the tool's entry point, against the local services server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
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
