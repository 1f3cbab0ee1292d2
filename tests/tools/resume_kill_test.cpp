// The game killed (SIGKILL) at random moments while `mahjong --headless --play` takes pairs of one level
// on one kept store: after each kill the saved board is the same board with the pairs taken before
// (never another deal, never pairs lost out of order), the next start continues it, its undo walks back
// through the pairs taken before the kill, and a last run clears it. Headless game time runs as fast as
// the build goes, so a kill is placed by the script's own output: after a random number of its "pair"
// lines (or during the start), then a few random milliseconds more. MAHJONG_RESUME_KILLS sets the number
// of kills (default 10), MAHJONG_KILL_SEED the random moments.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/JsonRecord.h"
#include "game/rules/BoardSave.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StoreFile.h"
#include "tests/support/WinRecords.h"

namespace {

using game::BoardSave;
using testing_support::StoreFile;

const std::filesystem::path kGame = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "app" / "mahjong";
constexpr const char* kLevel = "20:60";  // 144 tiles: 72 moves to land in
constexpr size_t kLevelMode = 19;        // its index among the modes
constexpr const char* kUndo = "Canvas/UIGame/BottomBar/BtnUndo";

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return (*end == '\0' && n > 0 && n < 1000000) ? static_cast<int>(n) : fallback;
}

// A store folder of its own for each run.
class KillDir : public testing_support::ScratchDir {
 public:
  KillDir() : ScratchDir("mahjong-resume") {}
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

constexpr int kPairLines = 76;  // more taps than the level's pairs: the last ones find none
constexpr const char* kPairLine = "pair";
// How long a run may take to print its next line before the test gives up on it (a hung game).
constexpr int kLineTimeoutMs = 120000;

// Takes every pair of the board, one tap pair every second of game time, each followed by a "pair"
// line on standard output, then expects the win.
std::string PlayScript() {
  std::string s = "wait 2.5\n";
  for (int i = 0; i < kPairLines; ++i)
    s += std::string("call tap-pair optional\nsay ") + kPairLine + "\nwait 1\n";
  return s + "wait 3\ncall expect-won\n";
}

// Starts the game on the level with `script`; its output and log go to `out` (or nowhere). With
// `lines`, standard output goes to a pipe instead, whose reading end is put there.
pid_t StartGame(const std::filesystem::path& dir, const std::filesystem::path& script, int seed,
                const std::string& out = "/dev/null", int* lines = nullptr) {
  std::vector<std::string> words = {kGame.string(), "--headless",   "--data-dir", dir.string(),
                                    "--play",       kLevel,         "--seed",     std::to_string(seed),
                                    "--script",     script.string()};
  std::vector<char*> argv;
  if (out != "/dev/null") words.insert(words.end(), {"--log-level", "info"});
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  if (lines && pipe(pipeEnds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    freopen(out.c_str(), "w", stdout);
    freopen(out.c_str(), "a", stderr);  // the log
    if (lines) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (lines) {
    close(pipeEnds[1]);
    *lines = pipeEnds[0];
  }
  return pid;
}

// Reads the run's output until `count` lines equal to `line` have come; false when the run closed its
// output (it ended) or printed nothing for kLineTimeoutMs first.
bool AwaitLines(int fd, const std::string& line, int count) {
  std::string pending;
  int seen = 0;
  char buffer[512];
  while (seen < count) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kLineTimeoutMs) <= 0) return false;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos && seen < count;) {
      if (pending.compare(0, end, line) == 0 && end == line.size()) ++seen;
      pending.erase(0, end + 1);
    }
  }
  return true;
}

int Finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::optional<BoardSave> Saved(const std::filesystem::path& dir) {
  StoreFile store(dir);
  std::optional<std::string> text = store.Text(BoardSave::kSaveKey);
  if (!text) return std::nullopt;
  BoardSave s;
  if (!engine::FromJsonText(*text, s)) return std::nullopt;
  return s;
}

bool StartsWith(const std::vector<int>& longer, const std::vector<int>& shorter) {
  return longer.size() >= shorter.size() && std::equal(shorter.begin(), shorter.end(), longer.begin());
}

TEST(ResumeKill, AKilledGameContinuesTheSameBoardItsUndoGoesBackAndItCanBeCleared) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
  const int kills = EnvNumber("MAHJONG_RESUME_KILLS", 10);
  const int seed = EnvNumber("MAHJONG_KILL_SEED", 1);
  std::mt19937 random(static_cast<unsigned>(seed));
  // Pair lines to wait for (0: the kill lands during the start), then milliseconds more.
  std::uniform_int_distribution<int> pairsBefore(0, kPairLines);
  std::uniform_int_distribution<int> delayMs(0, 15);
  std::uniform_int_distribution<int> startDelayMs(0, 400);
  KillDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::filesystem::path play = dir.path() / "play.txt";
  WriteFile(play, PlayScript());

  std::optional<BoardSave> last;
  int killed = 0, wonKills = 0, midGame = 0, resumedKills = 0, boards = 0, undoRuns = 0;
  for (int round = 1; killed < kills; ++round) {
    ASSERT_LT(round, kills * 4) << "too few kills landed";
    const int pairs = pairsBefore(random);
    const int delay = pairs == 0 ? startDelayMs(random) : delayMs(random);
    int lines = -1;
    const pid_t pid = StartGame(dir.path(), play, seed * 1000 + round, "/dev/null", &lines);
    ASSERT_GT(pid, 0);
    AwaitLines(lines, kPairLine, pairs);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const bool wasKilled = kill(pid, SIGKILL) == 0;
    const int code = Finish(pid);
    close(lines);
    std::optional<BoardSave> now = Saved(dir.path());
    const std::string where = "round " + std::to_string(round) + " (killed " + std::to_string(delay) +
                              " ms after " + std::to_string(pairs) + " pair lines)";
    if (code == 0) {
      // The run ended on its own: it cleared the board, and the win ended the saved board.
      EXPECT_FALSE(now) << where << ": a cleared board is still saved";
      last.reset();
      continue;
    }
    ASSERT_EQ(code, -SIGKILL) << where;
    killed += wasKilled;
    if (last && !now) {
      // Killed after the win was booked: the board ends only in the win's own commit.
      std::optional<testing_support::WinRecords> wins =
          testing_support::WinRecords::Read(StoreFile(dir.path()));
      ASSERT_TRUE(wins && wins->finished.size() > kLevelMode && wins->finished[kLevelMode] >= 1)
          << where << ": the saved board was lost before its win was booked";
      ++wonKills;
    } else if (last) {
      EXPECT_EQ(now->tiles, last->tiles) << where << ": the next start dealt another board";
      EXPECT_TRUE(StartsWith(now->removed, last->removed)) << where << ": pairs taken before were lost";
      ++resumedKills;
    } else if (now) {
      ++boards;
    }
    if (now && !now->removed.empty()) ++midGame;
    last = now;

    // Now and then the next start only takes back two pairs: its undo reaches pairs from before the kill.
    if (last && last->removed.size() >= 4 && round % 3 == 0) {
      const std::filesystem::path undo = dir.path() / "undo.txt";
      WriteFile(undo, std::string("wait 2.5\nclick ") + kUndo + "\nwait 0.5\nclick " + kUndo +
                          "\nwait 0.5\nquit\n");
      ASSERT_EQ(Finish(StartGame(dir.path(), undo, round)), 0) << where << ": the undo run failed";
      std::optional<BoardSave> undone = Saved(dir.path());
      ASSERT_TRUE(undone) << where;
      EXPECT_EQ(undone->tiles, last->tiles) << where;
      std::vector<int> expected(last->removed.begin(), last->removed.end() - 4);
      EXPECT_EQ(undone->removed, expected) << where << ": undo did not put back the newest two pairs";
      last = undone;
      ++undoRuns;
    }
  }
  // A last run to the end continues the saved board and clears it.
  const bool continuing = last.has_value();
  const std::filesystem::path log = dir.path() / "last.txt";
  EXPECT_EQ(Finish(StartGame(dir.path(), play, 999, log.string())), 0)
      << "the last run did not clear the board";
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  if (continuing) {
    EXPECT_NE(text.str().find("resumed the saved board"), std::string::npos);
  }
  EXPECT_FALSE(Saved(dir.path())) << "the cleared board is still saved";
  // The share of kills in the middle of a game depends on the machine's speed; some must land there.
  EXPECT_GE(midGame * 4, killed) << "too few kills landed in the middle of a game";
  EXPECT_GT(resumedKills, 0) << "no kill hit a continued board";
  std::printf(
      "resume kill test: %d kills, %d in the middle of a game, %d continued a saved board, %d boards, "
      "%d undo runs\n",
      killed, midGame, resumedKills, boards, undoRuns);
}

}  // namespace
