// A small services server on 127.0.0.1 for tests and demos: answers the gate path with a set answer,
// serves files set by path, fails paths on request (an error status, a number of times or always) and
// records every request. Listens on its own thread from construction to destruction; setters and
// queries are safe from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tools {

class ServicesServer {
 public:
  struct Request {
    std::string path;
    std::map<std::string, std::string> query;
  };

  static constexpr const char* kGatePath = "/watch/cat.php";

  // Binds an unused port on 127.0.0.1; `ok()` is false (with the reason in `error()`) when it could not.
  ServicesServer();
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  std::string BaseUrl() const;       // "http://127.0.0.1:<port>"
  std::string GateEndpoint() const;  // BaseUrl() + the gate path

  void SetGateAnswer(std::string body, int status = 200);
  void SetFile(const std::string& path, std::string body,
               std::string contentType = "application/octet-stream");
  // The next `times` requests of the path answer `status` (times < 0: every request).
  void FailPath(const std::string& path, int status = 500, int times = -1);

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
  Reply Answer(const std::string& path);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> files_;
  std::map<std::string, Failure> failures_;
  std::vector<Request> requests_;
};

}  // namespace tools
