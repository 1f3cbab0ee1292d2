/*
 * Starts child programs without waiting for them and remembers their pids. WaitAll collects them,
 * and also runs on destruction so that started children are not left behind. Commands started
 * between two waits run at the same time, so one that needs another's output must be started after
 * a WaitAll.
 */
#include "tools/assets/ProcessRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace tools::assets {

bool FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + program;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

ProcessRunner::~ProcessRunner() {
  std::string ignored;
  WaitAll(ignored);
}

// argv needs at least the program name; its strings are only borrowed until the spawn returns.
bool ProcessRunner::Start(const std::vector<std::string>& argv, std::string& error) {
  std::vector<char*> args;
  std::string command;
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
    command += (command.empty() ? "" : " ") + arg;
  }
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself and need not set errno.
  if (rc != 0) {
    error = "cannot start '" + command + "': " + std::strerror(rc);
    return false;
  }
  children_.push_back({pid, std::move(command)});
  return true;
}

bool ProcessRunner::WaitAll(std::string& error) {
  bool ok = true;
  for (const Child& child : children_) {
    int status = 0;
    // A wait cut short by a signal is tried again.
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    bool success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Later failures are not reported, but the loop goes on so that the remaining children are
    // waited for too.
    if (!success && ok) {
      error = "'" + child.command + "' failed (" +
              (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : std::string("killed")) +
              ")";
      ok = false;
    }
  }
  children_.clear();
  return ok;
}

}  // namespace tools::assets
