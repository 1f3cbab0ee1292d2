// A writer killed at a random moment leaves a store that opens cleanly and holds exactly the values of
// its last completed Save(): no half-written value, no value of an unfinished batch.
#include <signal.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "engine/store/Prefs.h"
#include "tests/engine/StoreTestSupport.h"

namespace {

using engine::Prefs;
using store_test::LogCapture;
using store_test::TempDir;

std::string Repeated(int i, size_t length) {
  std::string unit = std::to_string(i) + ";";
  std::string text;
  while (text.size() < length) text += unit;
  return text;
}

// Batch i writes a small value under its own key, rewrites one large value (several pages, a size that
// changes every batch) and bumps the counter: all three land together or not at all.
std::string KeyOf(int i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}
std::string SmallValue(int i) {
  return Repeated(i, 1 + static_cast<size_t>(i % 40));
}
std::string LargeValue(int i) {
  return Repeated(i, 3000 + static_cast<size_t>(i * 7919 % 30000));
}

void WriteBatch(Prefs& prefs, int i) {
  prefs.SetString(KeyOf(i), SmallValue(i));
  prefs.SetString("latest", LargeValue(i));
  prefs.SetInt("counter", i + 1);
  prefs.Save();
}

// Signals the parent once its first batch is saved, so every round commits at least one batch and the
// kill lands in the middle of the stream that follows.
[[noreturn]] void WriteForever(const std::filesystem::path& dir, int readyFd) {
  auto prefs = Prefs::Open(dir);
  int next = prefs->GetInt("counter");
  WriteBatch(*prefs, next++);
  char ready = 1;
  if (write(readyFd, &ready, 1) != 1) _exit(3);
  for (;;) WriteBatch(*prefs, next++);
}

TEST(PrefsDurabilityTest, AKilledWriterLeavesOnlyWholeBatches) {
  TempDir dir;
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, 60);

  int previousCounter = 0;
  std::vector<int> countersSeen;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      WriteForever(dir.path(), fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the writer did not start";
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

    LogCapture log;
    auto prefs = Prefs::Open(dir.path());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    EXPECT_FALSE(prefs->IsInMemory());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }

    const int counter = prefs->GetInt("counter");
    EXPECT_GT(counter, previousCounter)
        << "the counter must grow: no saved batch lost, and this round saved one";
    std::set<std::string> expectedKeys;
    if (counter > 0) expectedKeys = {"counter", "latest"};
    for (int i = 0; i < counter; ++i) expectedKeys.insert(KeyOf(i));
    auto keys = prefs->Keys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expectedKeys);
    for (int i = 0; i < counter; ++i) {
      ASSERT_EQ(prefs->GetString(KeyOf(i)), SmallValue(i)) << "key k" << i;
    }
    if (counter > 0) {
      EXPECT_EQ(prefs->GetString("latest"), LargeValue(counter - 1));
    }
    previousCounter = counter;
    countersSeen.push_back(counter);
  }
  std::string trail;
  for (int c : countersSeen) trail += std::to_string(c) + " ";
  std::printf("[ durability ] seed %u, committed batches after each kill: %s\n", seed, trail.c_str());
}

}  // namespace
