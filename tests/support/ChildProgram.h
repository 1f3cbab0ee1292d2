// A program of ours started as a child process for a test, its output (standard output and error) into a
// file so that no pipe can fill and block it, with SDL told to draw and play nowhere.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Starts `words` (the program's path first); `videoDriver` is SDL's ("dummy", or "offscreen" for a window
// with the real clock). Returns the child's pid, or -1.
inline pid_t StartProgram(const std::vector<std::string>& words, const std::filesystem::path& out,
                          const char* videoDriver = "dummy") {
  std::vector<std::string> args = words;
  std::vector<char*> argv;
  for (auto& w : args) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(out.c_str(), "a", stderr)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for the child to end: its exit code, or 128 + the signal that ended it.
inline int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testing_support
