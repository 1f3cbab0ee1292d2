// The maker's services server on 127.0.0.1, for tests, demos and the `mahjong-services` program: the gate
// answer, the files of a sample-data folder (CDN file, remote-settings document, catalogue) and files set
// by path, a failure mode per path, and one log line per request. Listens on its own thread from
// construction to destruction; setters and queries are safe from any thread.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tools {

// How a path misbehaves when asked.
enum class FailMode {
  Silent,        // the connection is taken and never answered
  Status500,     // 500 with a short body
  Garbage,       // 200 with bytes that are no document at all
  Empty,         // 200 with an empty body
  Huge,          // 200 with a 50 MB body
  Slow,          // the real answer, one byte a second
  RedirectLoop,  // 302 to the same path, for ever
  RedirectAway,  // 302 to the same path on another host name ("localhost" for 127.0.0.1)
  Withhold,      // 404, as if the file were not published
};

// "silent", "500", "garbage", "empty", "huge", "slow", "redirect-loop", "redirect-away", "withhold".
const char* FailModeName(FailMode mode);
std::optional<FailMode> ParseFailMode(const std::string& text);

class ServicesServer {
 public:
  struct Request {
    std::string path;
    std::map<std::string, std::string> query;
  };

  struct Options {
    int port = 0;                   // 0: a free port chosen by the system
    std::filesystem::path dataDir;  // files served by path below it; empty: only files set by path
    // Generated files below it served under /selfad/ when the data folder has none at the path: the
    // catalogue's pictures and icons, which the asset generator paints at build time.
    std::filesystem::path assetsDir;
    std::string gate;  // gate answer <dataDir>/gate/<gate>.json; empty: is_hit 1, is_teu 0
    std::function<void(const std::string& line)> log;  // one line per request, from the server's threads
  };

  static constexpr const char* kGatePath = "/watch/cat.php";
  static constexpr size_t kHugeBytes = 50u * 1024u * 1024u;

  // Binds the port on 127.0.0.1; `ok()` is false (with the reason in `error()`) when it could not, or
  // when the gate answer named cannot be read.
  ServicesServer();
  explicit ServicesServer(Options options);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  bool ok() const { return port_ > 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  std::string BaseUrl() const;       // "http://127.0.0.1:<port>"
  std::string GateEndpoint() const;  // BaseUrl() + the gate path

  void SetGateAnswer(std::string body, int status = 200);
  void SetFile(const std::string& path, std::string body,
               std::string contentType = "application/octet-stream");
  // The next `times` requests of the path answer `status` (times < 0: every request).
  void FailPath(const std::string& path, int status = 500, int times = -1);
  // Every request of the path (the query aside) misbehaves as `mode` until ClearFailMode.
  void SetFailMode(const std::string& path, FailMode mode);
  void ClearFailMode(const std::string& path);

  int RequestCount(const std::string& path) const;
  std::vector<Request> Requests() const;

 private:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
  };
  struct Failure {
    int status = 500;
    int times = -1;
  };
  void Start();
  void Handle(const httplib::Request& req, httplib::Response& res);
  // The answer the path has when nothing fails: set files first, then the data folder.
  Reply Answer(const std::string& path) const;
  std::optional<Reply> ReadDataFile(const std::string& path) const;
  void Misbehave(FailMode mode, const httplib::Request& req, httplib::Response& res, const Reply& normal);
  // Sleeps up to `duration`; false once the server is stopping.
  bool Wait(std::chrono::milliseconds duration);

  Options options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::string error_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stop_ = false;
  std::map<std::string, Reply> files_;
  std::map<std::string, Failure> failures_;
  std::map<std::string, FailMode> failModes_;
  std::vector<Request> requests_;
};

}  // namespace tools
