/*
 * Starts a program as a child process and collects its exit code and output. RunProgram sends both
 * output streams to files in a temporary folder, waits for the child, reads the files back and
 * removes the folder.
 */
#include "tests/app/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace apptest {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::filesystem::path MahjongProgram() {
  return std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "app" / "mahjong";
}

std::filesystem::path MakeTestDir(const std::string& prefix) {
  // mkdtemp writes the final name over the six X's, so it needs a writable buffer; a failure gives
  // an empty path.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env) {
  ProgramResult result;
  const std::filesystem::path dir = MakeTestDir("mahjong-run-");
  if (dir.empty()) return result;
  const std::filesystem::path outFile = dir / "out", errFile = dir / "err";

  // The child's environment: ours, with the given names replaced.
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // The "=" is part of the match, so replacing HOME leaves HOMEPATH alone.
    for (auto& [name, value] : env) replaced |= entry.rfind(name + "=", 0) == 0;
    if (!replaced) envText.push_back(entry);
  }
  for (auto& [name, value] : env) envText.push_back(name + "=" + value);
  // These hold pointers into envText, argText and programText's copy, so those vectors must not
  // change from here until the spawn.
  std::vector<char*> envp, argv;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string programText = program.string();
  std::vector<std::string> argText{programText};
  argText.insert(argText.end(), args.begin(), args.end());
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files rather than pipes: the child can print any amount without blocking while this process
  // sits in waitpid.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno.
  if (spawned == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  } else {
    result.err = "cannot start " + programText + ": " + std::to_string(spawned);
  }
  result.out = ReadFile(outFile);
  // Appended, to keep a start failure's message.
  result.err += ReadFile(errFile);
  std::error_code ec;
  // The error_code form does not throw when the folder cannot be removed, so the result still
  // reaches the test.
  std::filesystem::remove_all(dir, ec);
  return result;
}

}  // namespace apptest
