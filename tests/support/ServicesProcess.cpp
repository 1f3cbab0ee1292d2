/*
 * Starts the server program as a child process, learns its port from the first line it prints, and
 * stops it again on destruction. The constructor does not throw on its own failures: it stores a
 * message and leaves the port unusable, so callers check ok() first. Request counts come from
 * reading the log file again at each call.
 */
#include "tests/support/ServicesProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

// Reads up to the first newline, waiting at most `timeout` in all.
bool ReadLine(int fd, std::string& line, std::chrono::milliseconds timeout) {
  // Fixed once for the whole line, so a program that prints slowly cannot stretch the wait.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  line.clear();
  while (true) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
    // give up.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char c = 0;
    ssize_t n = read(fd, &c, 1);
    if (n <= 0) return false;  // the program ended
    if (c == '\n') return true;
    line += c;
  }
}

}  // namespace

std::filesystem::path ServicesProcess::ProgramPath() {
  return std::filesystem::path(MAHJONG_SERVICES_PROGRAM);
}

ServicesProcess::ServicesProcess(std::vector<std::string> args) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-services-log-XXXXXX").string();
  int logFd = mkstemp(pattern.data());
  if (logFd < 0) {
    error_ = "cannot make a log file";
    return;
  }
  close(logFd);
  logFile_ = pattern;

  // Port 0 lets the system pick a free port, so servers running side by side do not collide.
  std::vector<std::string> argv{ProgramPath().string(), "--port", "0", "--log", logFile_.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  // The spawn call needs a null at the end. The pointers lead into argv's strings, which must stay
  // untouched until it returns.
  cargv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "cannot make a pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copy to standard output must come before the two closes; after them the child holds the
  // pipe only as descriptor 1.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  int rc = posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, the read sees end of file when the child dies, instead of
  // waiting out the full timeout.
  close(fds[1]);
  stdoutFd_ = fds[0];
  if (rc != 0) {
    // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling some
    // other process.
    pid_ = -1;
    error_ = "cannot start " + argv[0];
    return;
  }
  std::string line;
  const std::string prefix = "listening http://127.0.0.1:";
  if (!ReadLine(stdoutFd_, line, std::chrono::seconds(20)) || line.rfind(prefix, 0) != 0) {
    error_ = "no listening line from " + argv[0] + " (got '" + line + "')";
    return;
  }
  port_ = std::atoi(line.c_str() + prefix.size());
  if (port_ <= 0) error_ = "bad listening line '" + line + "'";
}

ServicesProcess::~ServicesProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    // Up to 500 waits of 10 ms, about five seconds, before the forced kill. The waitpid calls also
    // reap the child, so no zombie stays behind.
    for (int i = 0; i < 500 && !ended; ++i) {
      ended = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (stdoutFd_ >= 0) close(stdoutFd_);
  if (!logFile_.empty()) {
    std::error_code ec;
    std::filesystem::remove(logFile_, ec);
  }
}

std::string ServicesProcess::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> ServicesProcess::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(logFile_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int ServicesProcess::CountRequests(const std::string& pathPrefix) const {
  int n = 0;
  for (const auto& line : LogLines()) {
    // "+<seconds> GET <target> ..."
    auto first = line.find(' ');
    // In "+0.5 GET /selfad/a.png 200 12" the target starts after the second space. Lines with
    // fewer than two spaces are skipped.
    auto second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) continue;
    n += line.compare(second + 1, pathPrefix.size(), pathPrefix) == 0;
  }
  return n;
}

}  // namespace testing_support
