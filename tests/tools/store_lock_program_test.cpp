// Two programs on one data folder: while `mahjong` runs on a folder, a second `mahjong` and a
// `mahjong-tool` command that opens the store stop at once with a message naming the folder and exit 1;
// the notification listing (a reader of a file the game replaces whole) still runs. Once the holder is
// killed, nothing stale is left: both programs start on the folder again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDir.h"

namespace {

const std::filesystem::path kBin = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "app";

struct Result {
  int code = -1;
  std::string output;  // standard output and error
};

// Runs a program to its end.
Result RunToEnd(const std::vector<std::string>& words, const std::filesystem::path& outFile) {
  const int code = testing_support::WaitExit(testing_support::StartProgram(words, outFile));
  std::ifstream in(outFile);
  std::stringstream text;
  text << in.rdbuf();
  return {code, text.str()};
}

// The holder: the game on the folder, running far longer than the test (it is killed).
pid_t StartHolder(const std::filesystem::path& dir) {
  return testing_support::StartProgram(
      {(kBin / "mahjong").string(), "--headless", "--data-dir", dir.string(), "--quit-after", "900000"},
      "/dev/null");
}

// True once the game has made its store in the folder (it locks the folder before it opens the store).
bool WaitUntilStarted(const std::filesystem::path& dir, pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(dir / "PlayerPrefs.sqlite3")) return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;  // it ended before it started
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(StoreLockProgram, ASecondProgramOnAFolderInUseStopsWithTheFolderNamedAndAKilledHolderLeavesNoLock) {
  ASSERT_TRUE(std::filesystem::exists(kBin / "mahjong")) << "build the programs first";
  ASSERT_TRUE(std::filesystem::exists(kBin / "mahjong-tool"));
  testing_support::ScratchDir scratch("mahjong-lock");
  ASSERT_FALSE(scratch.path().empty());
  const std::filesystem::path data = scratch.path() / "data";
  const std::filesystem::path out = scratch.path() / "out.txt";

  const pid_t holder = StartHolder(data);
  ASSERT_GT(holder, 0);
  ASSERT_TRUE(WaitUntilStarted(data, holder)) << "the game never started on the folder";
  const std::string inUse = "the data folder " + data.string() + " is in use by another program (process " +
                            std::to_string(holder) + ")";

  const Result game = RunToEnd(
      {(kBin / "mahjong").string(), "--headless", "--data-dir", data.string(), "--quit-after", "1"}, out);
  EXPECT_EQ(game.code, 1) << game.output;
  EXPECT_NE(game.output.find("mahjong: cannot start: " + inUse), std::string::npos) << game.output;

  const Result tool =
      RunToEnd({(kBin / "mahjong-tool").string(), "--data-dir", data.string(), "prefs", "list"}, out);
  // A reading command opens the store itself, and is refused the same way.
  EXPECT_EQ(tool.code, 1) << tool.output;
  EXPECT_NE(tool.output.find("mahjong-tool prefs: the store in " + data.string() +
                             " cannot be written or read: " + inUse),
            std::string::npos)
      << tool.output;

  const Result writer = RunToEnd({(kBin / "mahjong-tool").string(), "--data-dir=" + data.string(), "autoplay",
                                  "--modes", "1", "--levels", "1", "--no-daily", "--no-services", "--quiet"},
                                 out);
  EXPECT_EQ(writer.code, 1) << writer.output;
  EXPECT_NE(writer.output.find(inUse), std::string::npos) << writer.output;

  const Result listing =
      RunToEnd({(kBin / "mahjong-tool").string(), "--data-dir", data.string(), "notifications"}, out);
  EXPECT_EQ(listing.code, 0) << listing.output;

  // Killed, the holder leaves nothing that stops the next programs.
  ASSERT_EQ(kill(holder, SIGKILL), 0);
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the holder ended before it was killed";
  const Result toolAfter =
      RunToEnd({(kBin / "mahjong-tool").string(), "--data-dir", data.string(), "prefs", "list"}, out);
  EXPECT_EQ(toolAfter.code, 0) << toolAfter.output;
  const Result gameAfter = RunToEnd(
      {(kBin / "mahjong").string(), "--headless", "--data-dir", data.string(), "--quit-after", "1"}, out);
  EXPECT_EQ(gameAfter.code, 0) << gameAfter.output;
}

}  // namespace
