// A sound store that cannot be used right now (a full disk, a -shm file that cannot be opened, a
// read-only folder) is left exactly as it is and the failure is reported: it is never taken for damage,
// moved aside and replaced by an empty store.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "engine/store/Prefs.h"
#include "tests/engine/StoreTestSupport.h"
#include "tests/support/SmallFileSystem.h"

namespace {

using engine::Prefs;
using store_test::LogCapture;
using store_test::ReadFile;
using store_test::TempDir;
using store_test::WriteFile;
using testing_support::SmallFileSystem;

bool HasDamagedCopy(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  }
  return false;
}

// A closed store holding a few values, as the game leaves it at exit.
void MakeStore(const std::filesystem::path& dir) {
  auto prefs = Prefs::Open(dir);
  ASSERT_TRUE(prefs->OpenError().empty()) << prefs->OpenError();
  prefs->SetString("NormalDataGameModeSaveName", std::string(2000, 'p'));
  prefs->SetInt("hints", 12);
  ASSERT_TRUE(prefs->Save());
}

// What a caller sees when the store cannot be used, and that the file is untouched and still whole.
void ExpectReportedAndUntouched(const std::filesystem::path& dir, const std::string& before,
                                const std::function<void()>& makeUsable) {
  const auto file = dir / Prefs::kFileName;
  {
    LogCapture log;
    auto prefs = Prefs::Open(dir);
    EXPECT_TRUE(prefs->IsInMemory());
    EXPECT_NE(prefs->OpenError().find("cannot open the store " + file.string()), std::string::npos)
        << prefs->OpenError();
    prefs->SetInt("hints", 13);
    EXPECT_FALSE(prefs->Save()) << "a save that cannot reach the file must not be claimed";
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors()[0].find("moved it to"), std::string::npos) << log.Errors()[0];
  }
  EXPECT_FALSE(HasDamagedCopy(dir));
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(ReadFile(file) == before) << "the store must be left as it was";
  makeUsable();
  auto again = Prefs::Open(dir);
  EXPECT_TRUE(again->OpenError().empty()) << again->OpenError();
  EXPECT_EQ(again->GetInt("hints"), 12);
  EXPECT_EQ(again->GetString("NormalDataGameModeSaveName").size(), 2000u);
}

TEST(PrefsUnusableTest, AFullDiskStopsTheOpenAndKeepsTheStore) {
  TempDir dir;
  SmallFileSystem fs(dir.path());
  if (!fs.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << fs.error() << ")";
  MakeStore(dir.path());
  const std::string before = ReadFile(dir.path() / Prefs::kFileName);
  SmallFileSystem::Fill(dir.path() / "filler");
  ExpectReportedAndUntouched(dir.path(), before, [&] { std::filesystem::remove(dir.path() / "filler"); });
}

TEST(PrefsUnusableTest, AShmFileThatCannotBeOpenedStopsTheOpenAndKeepsTheStore) {
  // With the store closed cleanly, and with the log of a run that was killed still beside it.
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "log left by a killed run" : "closed cleanly");
    TempDir dir;
    MakeStore(dir.path());
    const auto file = dir.path() / Prefs::kFileName;
    const auto shm = dir.path() / (std::string(Prefs::kFileName) + "-shm");
    if (killed) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value='12' WHERE key='hints'", nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(db);
      ASSERT_TRUE(std::filesystem::exists(file.string() + "-wal"));
    }
    std::filesystem::remove(shm);
    const std::string before = ReadFile(file);
    std::filesystem::create_directory(shm);  // in the way of the shared-memory index SQLite needs for WAL
    ExpectReportedAndUntouched(dir.path(), before, [&] { std::filesystem::remove(shm); });
  }
}

TEST(PrefsUnusableTest, AReadOnlyFolderStopsTheOpenAndKeepsTheStore) {
  // Root writes through a folder's permission bits, so the folder is a read-only file system instead.
  TempDir dir;
  SmallFileSystem fs(dir.path());
  if (!fs.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << fs.error() << ")";
  MakeStore(dir.path());
  const std::string before = ReadFile(dir.path() / Prefs::kFileName);
  ASSERT_TRUE(fs.MakeReadOnly()) << std::strerror(errno);
  ExpectReportedAndUntouched(dir.path(), before, [&] { ASSERT_TRUE(fs.MakeWritable()); });
}

}  // namespace
