// Runs the real `mahjong-services` program for a test: on a free port of 127.0.0.1, with its request log
// in a temporary file. The constructor waits for its "listening" line; the destructor stops it (SIGTERM,
// then SIGKILL) and removes the log. Test code only; one object per server.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class ServicesProcess {
 public:
  // `args` are added to the command line (--gate NAME, --fail PATH=MODE, --data DIR ...).
  explicit ServicesProcess(std::vector<std::string> args = {});
  ~ServicesProcess();
  ServicesProcess(const ServicesProcess&) = delete;
  ServicesProcess& operator=(const ServicesProcess&) = delete;

  // The program as built next to the tests.
  static std::filesystem::path ProgramPath();

  bool ok() const { return port_ > 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

  // The request log so far, one entry per request: "+<seconds> GET <target> <status> <bytes>", or
  // "... fail:<mode>" for a failing path.
  std::vector<std::string> LogLines() const;
  // Requests whose target starts with `pathPrefix`.
  int CountRequests(const std::string& pathPrefix) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int stdoutFd_ = -1;
  std::string error_;
  std::filesystem::path logFile_;
};

}  // namespace testing_support
