// Runs external programs (sox, lame) from argument vectors with posix_spawn, never through a shell, several
// at once. Owned by one generator step; main thread only.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace tools::assets {

// True when `program` names an executable file in one of the PATH directories.
bool FindOnPath(const std::string& program);

class ProcessRunner {
 public:
  ~ProcessRunner();
  // Starts argv[0] (looked up on PATH) with its standard output discarded. False and `error` filled when
  // it cannot start.
  bool Start(const std::vector<std::string>& argv, std::string& error);
  // Waits for everything started; false and `error` filled (the first failing command) when any failed.
  bool WaitAll(std::string& error);

 private:
  struct Child {
    pid_t pid;
    std::string command;  // for messages only
  };
  std::vector<Child> children_;
};

}  // namespace tools::assets
