// `mahjong` on a data folder whose disk fills up during the game (a small tmpfs, filled from outside once
// the game runs): the notice that the progress cannot be saved is on screen, and when the game ends with
// changes still pending it says so and exits non-zero instead of 0. Space back, the store is whole and
// the next start works. Needs root to mount the tmpfs; the same path without a mount is covered in
// tests/game/save_notice_test.cpp (writes refused in the store's file layer).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/StoreFile.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "app" / "mahjong";

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the game in a window of its own that no screen shows (real time, so the script's waits leave
// the test room to fill the disk); output and log go to `out`.
pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& out) {
  std::vector<std::string> words = {kGame.string()};
  words.insert(words.end(), args.begin(), args.end());
  return testing_support::StartProgram(words, out, "offscreen");
}

TEST(FullDiskProgram, TheNoticeShowsAndAGameEndingWithChangesPendingSaysSoAndExitsNonZero) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << "build the programs first";
  testing_support::ScratchDir scratch("mahjong-full-disk");
  ASSERT_FALSE(scratch.path().empty());
  const std::filesystem::path data = scratch.path() / "data";
  std::filesystem::create_directory(data);
  testing_support::SmallFileSystem disk(data);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.error() << ")";

  const std::filesystem::path script = scratch.path() / "full.txt";
  const std::filesystem::path shot = scratch.path() / "notice.png";
  const std::filesystem::path out = scratch.path() / "out.txt";
  // Four pairs, and time for their saves to meet the full disk and the notice to come in.
  std::ofstream(script)
      << "say started\nwait 3\ncall tap-pair\nwait 0.5\ncall tap-pair\nwait 0.5\ncall tap-pair\n"
         "wait 0.5\ncall tap-pair\nwait 5\n"
         "expect-visible Canvas/UISaveNotice/Banner\nshot "
      << shot.string() << "\nquit\n";
  const pid_t game = StartGame(
      {"--data-dir", data.string(), "--play", "1:1", "--seed", "5", "--script", script.string()}, out);
  ASSERT_GT(game, 0);
  // The game has its store and runs its script: now the disk fills up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool started = false;
  while (!started && std::chrono::steady_clock::now() < deadline) {
    started = ReadAll(out).find("started") != std::string::npos;
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(started) << ReadAll(out);
  // Kept full: the room the store frees when it cuts its log back is taken again before its next save.
  testing_support::SmallFileSystem::KeptFull full(data / "filler");

  const int code = testing_support::WaitExit(game);
  const std::string output = ReadAll(out);
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("mahjong: progress not saved: could not save "), std::string::npos) << output;
  EXPECT_NE(output.find("it is lost (the disk is full)"), std::string::npos) << output;
  EXPECT_EQ(output.find("expect-visible"), std::string::npos) << "the notice was not on screen: " << output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << output;

  // Space back: the store opens whole and the game starts on it again.
  full.Release();
  EXPECT_TRUE(testing_support::StoreFile(data).ok());
  const pid_t again = StartGame({"--headless", "--data-dir", data.string(), "--quit-after", "1"}, out);
  EXPECT_EQ(testing_support::WaitExit(again), 0) << ReadAll(out);
}

}  // namespace
