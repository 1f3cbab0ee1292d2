// Runs the built `mahjong` program as a player or a script would, with extra environment settings, and
// hands back its exit code and what it printed. Used by the app tests that check the whole program.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

struct ProgramResult {
  int exitCode = -1;  // -1: did not run or ended by a signal
  std::string out;    // standard output
  std::string err;    // standard error
};

// The `mahjong` binary of this build.
std::filesystem::path MahjongProgram();

// Runs `program args...` with `env` added to this process's environment; waits for it to end.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env = {});

// A fresh temporary folder for one test's files.
std::filesystem::path MakeTestDir(const std::string& prefix);

}  // namespace apptest
