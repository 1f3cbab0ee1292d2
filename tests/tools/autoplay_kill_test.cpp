// The game killed (SIGKILL) at random moments while `mahjong-tool autoplay` plays first wins on one
// kept store, and the store read back after each kill: the level quests never run ahead of (or behind)
// the levels won, the games won agree with them, and every tenth first win's hint is in the stock.
// MAHJONG_KILL_ROUNDS sets the number of kills (default 12), MAHJONG_KILL_SEED the random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "tests/support/StoreFile.h"
#include "tests/support/WinRecords.h"

namespace {

using testing_support::StoreFile;
using testing_support::WinRecords;

const std::filesystem::path kTool = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "app" / "mahjong-tool";
// One fixed day for every run: the login gift comes once, in the first run, which is not killed.
constexpr const char* kDay = "2026-12-22T09:00";

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return (*end == '\0' && n > 0 && n < 1000000) ? static_cast<int>(n) : fallback;
}

// Starts autoplay on `dir` playing levels first..last of one mode; its output goes nowhere.
pid_t StartAutoplay(const std::filesystem::path& dir, int mode, int first, int last, int seed) {
  std::vector<std::string> words = {kTool.string(),
                                    "--data-dir",
                                    dir.string(),
                                    "autoplay",
                                    "--modes",
                                    std::to_string(mode),
                                    "--levels",
                                    std::to_string(first) + "-" + std::to_string(last),
                                    "--no-daily",
                                    "--no-mix",
                                    "--quiet",
                                    "--now",
                                    kDay,
                                    "--seed",
                                    std::to_string(seed)};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The first level not yet won, by mode order (levels are played in order, so the won ones of a mode
// are its first ones).
std::pair<int, int> Frontier(const WinRecords& r) {
  for (size_t m = 0; m < r.finished.size(); ++m) {
    if (r.finished[m] < 60) return {static_cast<int>(m) + 1, r.finished[m] + 1};
  }
  return {0, 0};
}

// A store folder of its own for each run.
class KillDir : public testing_support::ScratchDir {
 public:
  KillDir() : ScratchDir("mahjong-kill") {}
};

TEST(AutoplayKill, AKillAtAnyMomentLeavesTheWinsQuestsStatisticsAndGiftsInAgreement) {
  ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool;
  const int rounds = EnvNumber("MAHJONG_KILL_ROUNDS", 12);
  const int seed = EnvNumber("MAHJONG_KILL_SEED", 1);
  std::mt19937 random(static_cast<unsigned>(seed));
  // Kills land from the process's start-up through several levels' play.
  std::uniform_int_distribution<int> delayMs(300, 4000);
  int killed = 0, won = 0, gifts = 0, stores = 0;
  for (int round = 1; round <= rounds;) {
    // A store of its own until every level is won: a first run to its end books the day's login (and
    // its gift) and wins level 1 of mode 1.
    KillDir dir;
    ASSERT_FALSE(dir.path().empty());
    ++stores;
    {
      const pid_t pid = StartAutoplay(dir.path(), 1, 1, 1, seed);
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "the first autoplay run failed: " << status;
    }
    const std::optional<WinRecords> base = WinRecords::Read(StoreFile(dir.path()));
    ASSERT_TRUE(base);
    ASSERT_EQ(base->TotalFinished(), 1);
    WinRecords last = *base;
    for (; round <= rounds; ++round) {
      const auto [mode, level] = Frontier(last);
      if (mode == 0) break;  // every level won: the next rounds take a new store
      const int delay = delayMs(random);
      const pid_t pid = StartAutoplay(dir.path(), mode, level, 60, seed + round);
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      killed += kill(pid, SIGKILL) == 0;
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      const std::optional<WinRecords> now = WinRecords::Read(StoreFile(dir.path()));
      ASSERT_TRUE(now) << "round " << round << ": the store's records are not readable after a kill at "
                       << delay << " ms";
      ASSERT_EQ(now->Disagreement(*base), "")
          << "round " << round << " (mode " << mode << " from level " << level << ", killed after " << delay
          << " ms, " << now->TotalFinished() << " levels won)";
      ASSERT_GE(now->TotalFinished(), last.TotalFinished()) << "round " << round << " lost a level won";
      won += now->TotalFinished() - last.TotalFinished();
      gifts += now->tenthsFinished - last.tenthsFinished;
      last = *now;
    }
  }
  std::printf("kill test: %d rounds on %d store(s), %d killed, %d first wins, %d tenth-level hints booked\n",
              rounds, stores, killed, won, gifts);
}

}  // namespace
