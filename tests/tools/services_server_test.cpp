// The real `mahjong-services` program seen by the engine's web client: the sample data, the gate flag,
// each failure mode, the request log and the command line's refusals.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebClient.h"
#include "tests/support/ServicesProcess.h"
#include "tools/services_server/ServicesServer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ServicesProcess;

constexpr const char* kCsvPath = "/vantor/orvex_remote_config/com.mirelo.mahjong.csv";
constexpr const char* kSettingsPath = "/remote-settings/com.mirelo.mahjong.json";

// Polls its own client until the request is done (bounded, so a fault fails instead of hanging).
engine::WebClient::RequestPtr GetAndWait(engine::WebClient& client, const std::string& url,
                                         const engine::WebRequestOptions& options = {}) {
  auto request = client.Get(url, options);
  auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(2ms);
  }
  return request;
}

TEST(ServicesProgram, ServesTheSampleDataAndTheGateChosenByFlag) {
  ServicesProcess server({"--gate", "teu"});
  ASSERT_TRUE(server.ok()) << server.error();
  engine::WebClient client;

  auto gate = GetAndWait(client, server.BaseUrl() + "/watch/cat.php?req=com.mirelo.mahjong&t=1");
  EXPECT_TRUE(gate->IsSuccess()) << gate->error;
  EXPECT_EQ(gate->body, "{\"is_hit\":0,\"is_teu\":1}\n");

  auto csv = GetAndWait(client, server.BaseUrl() + kCsvPath);
  ASSERT_TRUE(csv->IsSuccess()) << csv->error;
  EXPECT_EQ(csv->body.rfind("key,type,value,segment,priority", 0), 0u);
  EXPECT_NE(csv->body.find("\nad_provider,"), std::string::npos);
  EXPECT_NE(csv->body.find("\"exe=1;timespan=1,3,7,14\""), std::string::npos);  // a quoted option string

  auto settings = GetAndWait(client, server.BaseUrl() + kSettingsPath);
  ASSERT_TRUE(settings->IsSuccess()) << settings->error;
  EXPECT_NE(settings->body.find("\"ad_provider\": \"admob=1;fb=1;orv=1;own=1;fb2=0\""), std::string::npos);

  // The gate answers are not files, and nothing outside the data folder is reachable.
  for (const char* path :
       {"/gate/teu.json", "/vantor/%2E%2E/%2E%2E/CMakeLists.txt", "/vantor/", "/nothing.csv"}) {
    auto missing = GetAndWait(client, server.BaseUrl() + path);
    EXPECT_EQ(missing->status, 404) << path;
  }
}

TEST(ServicesProgram, LogsEachRequestOnOneLine) {
  ServicesProcess server({"--fail", std::string(kCsvPath) + "=500"});
  ASSERT_TRUE(server.ok()) << server.error();
  engine::WebClient client;
  GetAndWait(client, server.BaseUrl() + "/watch/cat.php?req=com.mirelo.mahjong&t=7");
  GetAndWait(client, server.BaseUrl() + kCsvPath);

  auto lines = server.LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" GET /watch/cat.php?req=com.mirelo.mahjong&t=7 200 24"), std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[0][0], '+');
  EXPECT_NE(lines[1].find(std::string(" GET ") + kCsvPath + " fail:500"), std::string::npos) << lines[1];
  EXPECT_EQ(server.CountRequests("/vantor/"), 1);
}

// Each failure mode, seen by a client with the limits the game's requests use (shortened time-outs).
struct FailCase {
  const char* mode;
  long status;        // final HTTP status the client sees (0: none)
  const char* error;  // the client's error text ("" for a completed answer)
  size_t bodyBytes;
  int requests;  // requests the server logs
};

TEST(ServicesProgram, EachFailureModeReachesTheClientAsItShould) {
  const FailCase cases[] = {
      {"500", 500, "HTTP 500", 21, 1},
      {"garbage", 200, "", 4096, 1},
      {"empty", 200, "", 0, 1},
      {"withhold", 404, "HTTP 404", 9, 1},
      {"huge", 200, "body over 16777216 bytes", 0, 1},  // the client's size cap stops it
      {"slow", 200, "timed out", 0, 1},
      {"silent", 0, "timed out", 0, 1},
      {"redirect-loop", 302, "too many redirects", 0, 6},  // the first request and five redirects
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ServicesProcess server({"--fail", std::string(kSettingsPath) + "=" + c.mode});
    ASSERT_TRUE(server.ok()) << server.error();
    engine::WebClient client;
    engine::WebRequestOptions options;
    options.connectTimeout = 2000ms;
    options.totalTimeout = 2500ms;
    auto request = GetAndWait(client, server.BaseUrl() + kSettingsPath, options);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->status, c.status);
    EXPECT_EQ(request->error, c.error);
    if (c.error[0] == '\0' || c.status >= 400) {
      EXPECT_EQ(request->body.size(), c.bodyBytes);
    }
    if (std::string(c.mode) == "slow") {
      EXPECT_LE(request->body.size(), 4u);  // a byte a second
    }
    if (std::string(c.mode) == "garbage") {
      EXPECT_EQ(request->body[0], '\0');
    }
    EXPECT_EQ(server.CountRequests(kSettingsPath), c.requests);
    // Other paths keep answering while one misbehaves.
    auto gate = GetAndWait(client, server.BaseUrl() + "/watch/cat.php", options);
    EXPECT_TRUE(gate->IsSuccess()) << gate->error;
  }
}

// Connections held open against the server: idle ones that never send a byte, and slow ones that send a
// request head a few bytes at a time and never end it (a thread keeps them trickling until Close()).
class HeldConnections {
 public:
  HeldConnections(int port, int idle, int trickling) {
    for (int i = 0; i < idle + trickling; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        continue;
      }
      if (i < idle) {
        idle_.push_back(fd);
      } else {
        Send(fd, "GET /watch/cat.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        trickling_.push_back(fd);
      }
    }
    thread_ = std::thread([this] {
      while (!stop_) {
        for (int fd : trickling_) Send(fd, "X-Slow: 1\r\n");
        for (int i = 0; i < 10 && !stop_; ++i) std::this_thread::sleep_for(100ms);
      }
    });
  }
  ~HeldConnections() { Close(); }

  size_t opened() const { return idle_.size() + trickling_.size(); }
  // Idle connections the server has closed (end of file or a reset on reading).
  int IdleClosedByServer() const {
    int closed = 0;
    for (int fd : idle_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) continue;
      char buffer[256];
      ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
      if (got <= 0 || (p.revents & (POLLHUP | POLLERR))) ++closed;
    }
    return closed;
  }
  void Close() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : idle_) ::close(fd);
    for (int fd : trickling_) ::close(fd);
    idle_.clear();
    trickling_.clear();
  }

 private:
  static void Send(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
  std::vector<int> idle_, trickling_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Fifty connections that send nothing or trickle their request heads take no worker from the requests of
// everyone else, and the idle ones are closed by the server after a short time-out.
TEST(ServicesProgram, IdleAndSlowConnectionsDoNotKeepOtherRequestsWaiting) {
  ServicesProcess server;
  ASSERT_TRUE(server.ok()) << server.error();
  HeldConnections held(server.port(), 25, 25);
  ASSERT_EQ(held.opened(), 50u);
  std::this_thread::sleep_for(200ms);  // every held connection is taken before the others ask
  engine::WebClient client;
  engine::WebRequestOptions options;
  options.totalTimeout = 20000ms;
  int served = 0;
  for (int i = 0; i < 20; ++i) {
    auto request = GetAndWait(client, server.BaseUrl() + kSettingsPath, options);
    served += request->IsSuccess();
    EXPECT_TRUE(request->IsSuccess()) << "request " << i << ": " << request->error;
  }
  EXPECT_EQ(served, 20);
  auto deadline = std::chrono::steady_clock::now() + 60s;
  while (held.IdleClosedByServer() < 25 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(held.IdleClosedByServer(), 25) << "an idle connection is held open";
}

// A path is a file name: an encoded zero byte would cut it short where the file is opened.
TEST(ServicesProgram, AnEncodedZeroOrControlByteInAPathIsRefused) {
  ServicesProcess server;
  ASSERT_TRUE(server.ok()) << server.error();
  engine::WebClient client;
  for (const char* path :
       {"/selfad/catalogue.json%00.png", "/selfad/catalogue.json%00", "/selfad/%0acatalogue.json"}) {
    SCOPED_TRACE(path);
    auto request = GetAndWait(client, server.BaseUrl() + path);
    EXPECT_EQ(request->status, 400);
    EXPECT_EQ(request->body.find("\"app\""), std::string::npos) << "the catalogue was served";
  }
  auto catalogue = GetAndWait(client, server.BaseUrl() + "/selfad/catalogue.json");
  EXPECT_TRUE(catalogue->IsSuccess()) << catalogue->error;
}

// Runs the program with arguments and returns its exit code, standard error into `err`.
int RunProgram(const std::string& args, std::string& err) {
  std::string command = ServicesProcess::ProgramPath().string() + " " + args + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  err.clear();
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServicesProgram, RefusesArgumentsItCannotUse) {
  struct Case {
    const char* args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"--fail /x=sometimes", 2, "--fail needs PATH=MODE"},
      {"--fail x=500", 2, "--fail needs PATH=MODE"},
      {"--port 70000", 2, "--port needs a number 0..65535"},
      {"--port", 2, "--port needs a value"},
      {"--bogus", 2, "unknown argument '--bogus'"},
      {"--gate nosuch", 1, "no gate answer 'nosuch'"},
      {"--gate ../gate/miss", 1, "no gate answer '../gate/miss'"},
      {"--data /nonexistent-folder", 1, "no gate answer 'miss'"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(RunProgram(c.args, err), c.code) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
  }
}

}  // namespace

namespace {

// A web build put in the data folder is served with the types a browser needs: it refuses to run a
// script, and compiles WebAssembly only slowly, under another type.
TEST(ServicesServerTypes, AWebBuildInTheDataFolderIsServedWithTheBrowsersTypes) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mahjong-services-types-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* file;
    const char* type;
  };
  const std::vector<Case> cases = {{"index.html", "text/html; charset=utf-8"},
                                   {"mahjong.js", "text/javascript"},
                                   {"mahjong.wasm", "application/wasm"},
                                   {"mahjong.data", "application/octet-stream"},
                                   {"settings.json", "application/json"}};
  for (const Case& c : cases) std::ofstream(dir / c.file) << "x";
  tools::ServicesServer::Options options;
  options.dataDir = dir;
  tools::ServicesServer server(options);
  ASSERT_TRUE(server.ok()) << server.error();
  httplib::Client client("127.0.0.1", server.port());
  for (const Case& c : cases) {
    auto answer = client.Get(std::string("/") + c.file);
    ASSERT_TRUE(answer) << c.file;
    EXPECT_EQ(answer->status, 200) << c.file;
    EXPECT_EQ(answer->get_header_value("Content-Type"), c.type) << c.file;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
