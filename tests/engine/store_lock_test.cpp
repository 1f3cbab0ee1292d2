// One program at a time on a data folder: while one process holds a folder's store, a store opened on it
// by another process is refused (naming the folder and the holder) and touches nothing; a killed holder
// leaves no stale lock; stores of one folder inside one process share the lock.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/Prefs.h"
#include "engine/store/StoreLock.h"
#include "tests/engine/StoreTestSupport.h"

namespace {

using engine::Prefs;
using engine::StoreLock;
using store_test::TempDir;

// A second process that opens the store in `dir`, saves a value and then holds the store until killed.
class Holder {
 public:
  explicit Holder(const std::filesystem::path& dir) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      auto prefs = Prefs::Open(dir);
      char answer = prefs->OpenError().empty() ? 'y' : 'n';
      if (answer == 'y') {
        prefs->SetInt("hints", 7);
        if (!prefs->Save()) answer = 'n';
      }
      if (write(ready[1], &answer, 1) != 1) _exit(3);
      for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    opened_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~Holder() { Kill(); }

  bool opened() const { return opened_; }
  pid_t pid() const { return pid_; }
  // Ends the holder as a crash would (no destructor runs) and waits for it.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  bool opened_ = false;
};

TEST(StoreLockTest, ASecondProgramIsRefusedWithTheFolderNamedAndTheHoldersStoreUntouched) {
  TempDir dir;
  Holder holder(dir.path());
  ASSERT_TRUE(holder.opened());

  store_test::LogCapture log;
  auto second = Prefs::Open(dir.path());
  const std::string want = "the data folder " + dir.path().string() +
                           " is in use by another program (process " + std::to_string(holder.pid()) + ")";
  EXPECT_EQ(second->OpenError(), want);
  EXPECT_TRUE(second->IsInMemory());
  EXPECT_FALSE(second->HasKey("hints")) << "nothing of a held store is read";
  second->SetInt("hints", 99);
  EXPECT_FALSE(second->Save()) << "a refused store must not claim to save";
  second.reset();

  holder.Kill();
  auto after = Prefs::Open(dir.path());
  EXPECT_TRUE(after->OpenError().empty()) << after->OpenError();
  EXPECT_EQ(after->GetInt("hints"), 7) << "the refused program changed the holder's store";
}

TEST(StoreLockTest, AKilledHolderLeavesNoStaleLock) {
  TempDir dir;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Holder holder(dir.path());
    ASSERT_TRUE(holder.opened()) << "the lock of the holder killed before was left behind";
    holder.Kill();
  }
  std::string error;
  auto lock = StoreLock::Acquire(dir.path(), error);
  EXPECT_NE(lock, nullptr) << error;
}

TEST(StoreLockTest, StoresOfOneFolderInOneProcessShareItsLockUntilTheLastCloses) {
  TempDir dir;
  auto first = Prefs::Open(dir.path());
  auto second = Prefs::Open(dir.path());
  ASSERT_TRUE(first->OpenError().empty()) << first->OpenError();
  ASSERT_TRUE(second->OpenError().empty()) << second->OpenError();
  EXPECT_EQ(first->Lock(), second->Lock());

  // Still held by the second store: another process is refused.
  first.reset();
  const int refused =
      store_test::RunInChild([&] { _exit(Prefs::Open(dir.path())->OpenError().empty() ? 0 : 9); });
  EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 9);

  // Released with the last one.
  second.reset();
  const int taken =
      store_test::RunInChild([&] { _exit(Prefs::Open(dir.path())->OpenError().empty() ? 0 : 9); });
  EXPECT_TRUE(WIFEXITED(taken) && WEXITSTATUS(taken) == 0);
}

TEST(StoreLockTest, ALockFileThatCannotBeMadeStopsTheOpenAndKeepsTheStore) {
  TempDir dir;
  {
    auto prefs = Prefs::Open(dir.path());
    prefs->SetInt("hints", 4);
  }
  std::filesystem::remove(dir.path() / StoreLock::kFileName);
  std::filesystem::create_directory(dir.path() / StoreLock::kFileName);  // in the way of the lock file
  auto prefs = Prefs::Open(dir.path());
  EXPECT_NE(prefs->OpenError().find("cannot open the store " + (dir.path() / Prefs::kFileName).string()),
            std::string::npos)
      << prefs->OpenError();
  EXPECT_NE(prefs->OpenError().find(StoreLock::kFileName), std::string::npos) << prefs->OpenError();
  prefs.reset();
  std::filesystem::remove(dir.path() / StoreLock::kFileName);
  EXPECT_EQ(Prefs::Open(dir.path())->GetInt("hints"), 4);
}

}  // namespace
