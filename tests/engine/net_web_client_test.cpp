#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebClient.h"
#include "tests/support/TestHost.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A real HTTP server on 127.0.0.1 in the test process, one per test.
class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.set_keep_alive_timeout(1);
    // The client keeps its connections open for reuse and each one holds a server worker.
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("n=" + req.get_param_value("n"), "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 10s, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'b'), "application/octet-stream");
    });
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // No Content-Length: only the running count can stop it.
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= 20000) {
                                           sink.done();
                                           return true;
                                         }
                                         std::string chunk(1000, 'c');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    server_.Get("/redirect",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/ok")); });
    server_.Get("/redirect-ftp", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/file");
    });
    // The same server under another host name: "localhost" resolves to this loopback address too.
    server_.Get("/redirect-other-host", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://localhost:" + std::to_string(port_) + "/ok");
    });
    server_.Get("/redirect-same-host-twice", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(Url("/redirect"), 301);
    });
    server_.Get("/loop",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/loop")); });
    server_.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs, so a quick test would leave the thread listening.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(server_.is_running());
    client_ = std::make_unique<WebClient>();
  }

  void TearDown() override {
    client_.reset();  // closes its connections so the server's keep-alive loops end
    {
      // Set under the mutex so a /stall handler cannot check the flag, miss the notification and
      // then sleep on. This comes before stop() because the server's shutdown waits for its
      // workers, and a stalled one would hold it for up to 10 s.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Polls like the frame loop until every request is done, with a deadline so a fault cannot hang the run.
  bool PollUntilDone(const std::vector<WebClient::RequestPtr>& requests,
                     std::chrono::seconds deadline = 10s) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
      // Callbacks run inside this call on the test thread, which is why the tests can change plain
      // locals in them without locking.
      client_->Poll();
      bool all = true;
      for (const auto& request : requests) all = all && request->IsDone();
      if (all) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }
  bool PollUntilDone(const WebClient::RequestPtr& request, std::chrono::seconds deadline = 10s) {
    return PollUntilDone(std::vector<WebClient::RequestPtr>{request}, deadline);
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic because server workers increment it while the test thread reads it.
  std::atomic<int> hits_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  // Guarded by mutex_, and read by the /stall handler on a server thread.
  bool release_ = false;
  // Held by pointer so a test can destroy the client early; the reset in TearDown then does
  // nothing.
  std::unique_ptr<WebClient> client_;
};

TEST_F(WebClientTest, OkResponseDeliversBodyAndRunsTheCallbackOnPoll) {
  int calls = 0;
  std::thread::id callbackThread;
  auto request = client_->Get(Url("/ok"), [&](WebRequest& done) {
    ++calls;
    callbackThread = std::this_thread::get_id();
    EXPECT_TRUE(done.IsDone());
  });
  // Holds however fast the server answers, since a request becomes done in Poll and not in the
  // background.
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_TRUE(request->IsSuccess());
  EXPECT_EQ(request->status, 200);
  EXPECT_EQ(request->body, "hello");
  EXPECT_EQ(request->error, "");
  EXPECT_EQ(request->url, Url("/ok"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  client_->Poll();
  EXPECT_EQ(calls, 1) << "delivered once";
  EXPECT_EQ(client_->PendingCount(), 0u);
}

// An error status still delivers the page the server sent, unlike a time-out or an oversized body,
// where body stays empty.
TEST_F(WebClientTest, HttpErrorStatusIsAFailureThatKeepsStatusAndPage) {
  auto request = client_->Get(Url("/missing"));
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_FALSE(request->IsSuccess());
  EXPECT_EQ(request->status, 404);
  EXPECT_EQ(request->error, "HTTP 404");
  EXPECT_EQ(request->body, "no such page");
}

TEST_F(WebClientTest, StalledResponsePastTheTotalTimeOutFailsAsTimedOut) {
  WebRequestOptions options;
  options.totalTimeout = 1000ms;
  auto request = client_->Get(Url("/stall"), options);
  // The 8 s deadline lies between the 1 s time-out and the 10 s the handler may wait, so the
  // request can only finish in time through the client's own limit.
  ASSERT_TRUE(PollUntilDone(request, 8s));
  EXPECT_FALSE(request->IsSuccess());
  EXPECT_EQ(request->error, "timed out");
  EXPECT_TRUE(request->body.empty());
}

TEST_F(WebClientTest, BodyOverTheCapFailsWhetherAnnouncedOrStreamed) {
  for (const char* path : {"/big", "/big-chunked"}) {
    WebRequestOptions options;
    // /big announces 5000 bytes, so its header alone shows it is too large. /big-chunked announces
    // nothing and crosses the cap in its fifth chunk, when 5000 bytes have come in. Both must give
    // the same error and drop any partial body.
    options.maxBodyBytes = 4096;
    auto request = client_->Get(Url(path), options);
    ASSERT_TRUE(PollUntilDone(request)) << path;
    EXPECT_FALSE(request->IsSuccess()) << path;
    EXPECT_EQ(request->error, "body over 4096 bytes") << path;
    EXPECT_TRUE(request->body.empty()) << path;
  }
  // The same body under a larger cap arrives whole.
  WebRequestOptions roomy;
  // Exactly the size of the body, which shows that the cap is inclusive: 20000 bytes pass under a
  // limit of 20000.
  roomy.maxBodyBytes = 20000;
  auto request = client_->Get(Url("/big-chunked"), roomy);
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_TRUE(request->IsSuccess()) << request->error;
  EXPECT_EQ(request->body.size(), 20000u);
}

TEST_F(WebClientTest, OtherSchemesAreRefusedOnTheNextPollWithoutNetwork) {
  // The near misses matter most here: "http:/" lacks a slash, "httpx" merely begins like http, and
  // an address without a scheme is not assumed to be http. Two entries point at the test server's
  // own port, so a wrongly accepted one could show up in hits_.
  std::vector<std::string> urls = {"ftp://127.0.0.1:" + std::to_string(port_) + "/ok",
                                   "file:///etc/passwd",
                                   "gopher://127.0.0.1/",
                                   "127.0.0.1:" + std::to_string(port_) + "/ok",
                                   "",
                                   "http:/",
                                   "httpx://127.0.0.1/"};
  std::vector<WebClient::RequestPtr> requests;
  int calls = 0;
  for (const std::string& url : urls) requests.push_back(client_->Get(url, [&](WebRequest&) { ++calls; }));
  // A refusal is not reported from within Get. It waits for Poll like other results, so a caller
  // has its request pointer before its callback runs.
  for (const auto& request : requests) EXPECT_FALSE(request->IsDone());
  client_->Poll();
  for (const auto& request : requests) {
    EXPECT_TRUE(request->IsDone()) << request->url;
    EXPECT_FALSE(request->IsSuccess()) << request->url;
    EXPECT_EQ(request->error, "unsupported scheme") << request->url;
    EXPECT_EQ(request->status, 0);
  }
  EXPECT_EQ(calls, static_cast<int>(urls.size()));
  EXPECT_EQ(hits_.load(), 0);
}

// The three requests run together, and the scheme rule is applied to the redirect target as well
// as to the first address. /loop points at itself, so only the client's limit on redirects can end
// it.
TEST_F(WebClientTest, RedirectsAreFollowedOnlyToHttpAndOnlySoFar) {
  auto followed = client_->Get(Url("/redirect"));
  auto toFtp = client_->Get(Url("/redirect-ftp"));
  auto loop = client_->Get(Url("/loop"));
  ASSERT_TRUE(PollUntilDone({followed, toFtp, loop}));
  EXPECT_TRUE(followed->IsSuccess()) << followed->error;
  EXPECT_EQ(followed->body, "hello");
  EXPECT_FALSE(toFtp->IsSuccess());
  EXPECT_EQ(toFtp->error, "unsupported scheme");
  EXPECT_FALSE(loop->IsSuccess());
  EXPECT_EQ(loop->error, "too many redirects");
}

TEST_F(WebClientTest, ARedirectToAnotherHostIsRefusedBeforeItIsFollowed) {
  auto offHost = client_->Get(Url("/redirect-other-host"));
  ASSERT_TRUE(PollUntilDone(offHost));
  EXPECT_FALSE(offHost->IsSuccess());
  EXPECT_EQ(offHost->error, "redirect to another host (localhost)");
  EXPECT_TRUE(offHost->refused) << "trying again would be refused again";
  EXPECT_TRUE(offHost->body.empty());
  EXPECT_EQ(hits_.load(), 1) << "only the redirecting answer was asked for";
  // Hops that stay on the host are followed, and an ordinary failure is not a refusal.
  auto twice = client_->Get(Url("/redirect-same-host-twice"));
  auto missing = client_->Get(Url("/missing"));
  ASSERT_TRUE(PollUntilDone({twice, missing}));
  EXPECT_TRUE(twice->IsSuccess()) << twice->error;
  EXPECT_EQ(twice->body, "hello");
  EXPECT_FALSE(missing->refused);
}

// A body is digested off the main thread, and the completion comes on a later poll with the digest done;
// a failed request is not digested.
TEST_F(WebClientTest, TheDigestRunsOffTheMainThreadBeforeTheCompletion) {
  struct Seen {
    std::thread::id thread;
    size_t bytes = 0;
  };
  auto seen = std::make_shared<Seen>();
  WebRequestOptions options;
  options.digest = [seen](const std::string& body) {
    seen->thread = std::this_thread::get_id();
    seen->bytes = body.size();
  };
  size_t bytesAtCompletion = 0;
  std::thread::id completionThread;
  auto request = client_->Get(Url("/big"), options, [&](WebRequest&) {
    bytesAtCompletion = seen->bytes;
    completionThread = std::this_thread::get_id();
  });
  bool digestRan = false;
  options.digest = [&](const std::string&) { digestRan = true; };
  auto missing = client_->Get(Url("/missing"), options);
  ASSERT_TRUE(PollUntilDone({request, missing}));
  EXPECT_TRUE(request->IsSuccess()) << request->error;
  EXPECT_EQ(bytesAtCompletion, 5000u);
  EXPECT_EQ(completionThread, std::this_thread::get_id());
  EXPECT_NE(seen->thread, std::thread::id());
  EXPECT_NE(seen->thread, std::this_thread::get_id());
  EXPECT_FALSE(digestRan);
}

TEST_F(WebClientTest, ManyConcurrentRequestsAllCompleteWithTheirOwnBodies) {
  constexpr int kCount = 40;
  std::vector<WebClient::RequestPtr> requests;
  // Sized up front, so each callback has its own slot and a doubled or lost delivery shows up
  // against its index. With 40 requests for 16 server workers, some may have to wait, and the
  // distinct n reveals swapped bodies.
  std::vector<int> calls(kCount, 0);
  for (int i = 0; i < kCount; ++i) {
    requests.push_back(
        client_->Get(Url("/echo?n=" + std::to_string(i)), [&calls, i](WebRequest&) { ++calls[i]; }));
  }
  ASSERT_TRUE(PollUntilDone(requests, 20s));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_TRUE(requests[i]->IsSuccess()) << i << ": " << requests[i]->error;
    EXPECT_EQ(requests[i]->body, "n=" + std::to_string(i));
    EXPECT_EQ(calls[i], 1) << i;
  }
}

TEST_F(WebClientTest, PostSendsBodyAndContentType) {
  auto request = client_->Post(Url("/post"), std::string("{\"event\":\"x\"}"), "application/json");
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_TRUE(request->IsSuccess()) << request->error;
  // The route answers with the content type it received, a bar and the body, so one comparison
  // covers both.
  EXPECT_EQ(request->body, "application/json|{\"event\":\"x\"}");
}

TEST_F(WebClientTest, CancelledRequestIsDoneAtOnceAndItsCallbackNeverRuns) {
  bool called = false;
  auto request = client_->Get(Url("/stall"), [&](WebRequest&) { called = true; });
  // A few polls give the transfer a chance to get under way, so that Cancel is tried on more than
  // a freshly queued request.
  for (int i = 0; i < 5; ++i) client_->Poll();
  client_->Cancel(request);
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->IsSuccess());
  EXPECT_EQ(request->error, "cancelled");
  EXPECT_EQ(client_->PendingCount(), 0u);
  // The client carries on with other work.
  auto next = client_->Get(Url("/ok"));
  ASSERT_TRUE(PollUntilDone(next));
  EXPECT_TRUE(next->IsSuccess());
  // Checked after the polling for the second request, which would have delivered a callback left
  // over from the cancelled one.
  EXPECT_FALSE(called);
  client_->Cancel(request);  // a second cancel, and one of a finished request, change nothing
  client_->Cancel(next);
  EXPECT_TRUE(next->IsSuccess());
}

TEST_F(WebClientTest, ACallbackMayStartTheNextRequest) {
  WebClient::RequestPtr second;
  auto first = client_->Get(Url("/echo?n=1"), [&](WebRequest& done) {
    // Starts a request from inside Poll, so the client's list of requests changes while results
    // are being delivered. The address ends in "n=2&after=n=1", and /echo returns only n, hence
    // the body "n=2".
    second = client_->Get(Url("/echo?n=2&after=") + done.body);
  });
  ASSERT_TRUE(PollUntilDone(first));
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(PollUntilDone(second));
  EXPECT_EQ(second->body, "n=2");
}

TEST_F(WebClientTest, RefusedConnectionFailsWithCurlsMessageAndNoStatus) {
  // A port taken and given back without listening: connecting there is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  // Zeroed, so the port is 0 and bind picks a free one; getsockname then reads back which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  int closedPort = ntohs(address.sin_port);
  ::close(fd);
  auto request = client_->Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_FALSE(request->IsSuccess());
  EXPECT_EQ(request->status, 0);
  EXPECT_FALSE(request->error.empty());
  // The first letter is left out so that both "connect" and "Connection" match.
  EXPECT_NE(request->error.find("onnect"), std::string::npos) << request->error;
}

TEST_F(WebClientTest, DestroyingTheClientEndsRequestsInFlight) {
  bool called = false;
  auto request = client_->Get(Url("/stall"), [&](WebRequest&) { called = true; });
  client_->Poll();
  // Destroying the client completes the open request with an error but does not run its callback,
  // whose captures might already be gone in real use. The test's own pointer keeps the request
  // readable afterwards.
  client_.reset();
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->IsSuccess());
  EXPECT_EQ(request->error, "client shut down");
  EXPECT_FALSE(called);
}

// libcurl is opened with the first request: a client that has only been polled has not mapped it. Checked
// in a fresh process (the death test runs this binary again), as the other tests here load it.
TEST(WebClientLoadingTest, LibcurlIsOpenedOnlyWhenTheFirstRequestIsMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
  EXPECT_EXIT(
      {
        WebClient client;
        for (int i = 0; i < 3; ++i) client.Poll();
        const bool early = loaded();
        auto request = client.Get("http://127.0.0.1:1/");
        std::_Exit(early ? 1 : loaded() ? 0 : 2);
      },
      testing::ExitedWithCode(0), "")
      << "exit 1: loaded before any request; exit 2: not loaded by one";
}

// Without the library every request fails with the reason, on the next Poll, and the client goes on; the
// reason is logged once, not per request.
TEST_F(WebClientTest, AMissingLibcurlFailsEachRequestWithTheReasonAndIsLoggedOnce) {
  testing_support::TestHost host;
  WebClient client("libcurl-missing.so.9");
  int calls = 0;
  std::vector<WebClient::RequestPtr> requests = {
      client.Get(Url("/ok"), [&](WebRequest&) { ++calls; }),
      client.Post(Url("/post"), "x", "text/plain", [&](WebRequest&) { ++calls; }),
      client.Get(Url("/ok"), [&](WebRequest&) { ++calls; })};
  client.Poll();
  for (const auto& request : requests) {
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsSuccess());
    EXPECT_EQ(request->status, 0);
    EXPECT_NE(request->error.find("libcurl unavailable (libcurl-missing.so.9: "), std::string::npos)
        << request->error;
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(hits_, 0) << "the server was reached";
  EXPECT_EQ(host.CountLog("web client: libcurl unavailable (libcurl-missing.so.9", engine::LogLevel::Error),
            1);
  EXPECT_EQ(client.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
