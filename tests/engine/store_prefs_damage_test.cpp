// A store file that is not a valid store is moved aside (kept as it was), reported, and replaced by a
// fresh store; with no place to make a file the failure is reported to the caller.
#include <sqlite3.h>

#include "engine/store/Prefs.h"
#include "tests/engine/StoreTestSupport.h"

namespace {

using engine::Prefs;
using store_test::LogCapture;
using store_test::ReadFile;
using store_test::TempDir;
using store_test::WriteFile;

// Builds a file that is a proper SQLite database but does not have the tables the store expects.
// The ASSERT macros need a void function and leave only this helper, not the test that called it.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closed here so the store later opens the file with no other connection on it.
  sqlite3_close(db);
}

// Lists the files that were moved aside, sorted by path.
std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // A log moved along with its database carries the same ".damaged-" mark, so it is left out;
    // otherwise one damaged store would count twice.
    bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.find(".damaged-") != std::string::npos && !companion) found.push_back(entry.path());
  }
  // Directory iteration has no fixed order, so sorting keeps the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

// A way to spoil the store: make gets the path where the store file belongs and puts the damage
// there before the store is opened.
struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path& file)> make;
};

std::vector<DamageCase> DamageCases() {
  return {
      {"garbage bytes with a stray log",
       [](const auto& file) {
         std::string noise;
         // A fixed pattern instead of random bytes, so a failure can be repeated. It starts 7,
         // 138, 13, since 2 * 131 + 7 = 269 wraps round to 13.
         for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 131 + 7) % 256);
         WriteFile(file, noise);
         // A log beside the file has to move with it. Left behind, it would sit next to the fresh
         // store under the name SQLite looks for.
         WriteFile(file.string() + "-wal", "not a log either");
       }},
      {"short text", [](const auto& file) { WriteFile(file, "hello"); }},
      {"truncated database",
       [](const auto& file) {
         {
           // The inner block closes the store before the file is cut. 300 values of 600 characters
           // make about 180,000 bytes, so half the file is still a large piece with a proper start
           // and missing pages.
           auto prefs = Prefs::Open(file.parent_path());
           for (int i = 0; i < 300; ++i)
             prefs->SetString("key" + std::to_string(i), std::string(600, 'a' + i % 26));
         }
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
       }},
      {"database with another table",
       [](const auto& file) { RunSql(file, "create table scores(x integer)"); }},
      {"prefs table of another shape",
       [](const auto& file) {
         // The table name is right and only the columns differ, so checking for the name alone
         // would not find this case.
         RunSql(file, "create table prefs(name text, value text); insert into prefs values('a','b')");
       }},
      {"a directory in the way", [](const auto& file) { std::filesystem::create_directory(file); }},
  };
}

TEST(PrefsDamageTest, ADamagedFileIsMovedAsideKeptAndReplaced) {
  for (const auto& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "PlayerPrefs.sqlite3";
    c.make(file);
    const bool isDirectory = std::filesystem::is_directory(file);
    // The contents are read before the store is opened, because opening moves the file. A
    // directory has no bytes to compare.
    const std::string before = isDirectory ? "" : ReadFile(file);
    const std::string walBefore = ReadFile(file.string() + "-wal");

    {
      // Capturing starts before Open, which is where the damage is reported. The block also ends
      // the store's life, so the reopening below reads from the file.
      LogCapture log;
      auto prefs = Prefs::Open(dir.path());
      ASSERT_FALSE(prefs->IsInMemory());
      EXPECT_EQ(prefs->FilePath(), file);
      // The replacement starts empty, even for the truncated database, which had held real keys.
      EXPECT_TRUE(prefs->Keys().empty());

      auto damaged = DamagedFiles(dir.path());
      ASSERT_FALSE(damaged.empty());
      const auto aside = damaged[0];
      // rfind from position 0 equals 0 only when the name begins with this text.
      EXPECT_EQ(aside.filename().string().rfind("PlayerPrefs.sqlite3.damaged-", 0), 0u) << aside;
      if (isDirectory) {
        EXPECT_TRUE(std::filesystem::is_directory(aside));
      } else {
        EXPECT_EQ(ReadFile(aside), before) << "the damaged file must be kept as it was";
      }
      // Only a case with log content has something to compare here.
      if (!walBefore.empty()) {
        EXPECT_EQ(ReadFile(aside.string() + "-wal"), walBefore);
      }

      auto errors = log.Errors();
      // One error covers the whole event, also when a log was moved too, and it names both the old
      // place and the new one.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];

      prefs->SetString("after", "works");
      EXPECT_TRUE(prefs->Save());
    }
    LogCapture log;
    auto reopened = Prefs::Open(dir.path());
    // A clean second opening shows that the replacement is a valid store on disk and is not taken
    // for damage itself.
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(reopened->GetString("after"), "works");
  }
}

TEST(PrefsDamageTest, AnEmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  // SQLite treats a file of zero bytes as a new, empty database, so nothing is moved aside or
  // reported.
  WriteFile(dir.path() / "PlayerPrefs.sqlite3", "");
  LogCapture log;
  auto prefs = Prefs::Open(dir.path());
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
  prefs->SetInt("n", 1);
  EXPECT_TRUE(prefs->Save());
}

TEST(PrefsDamageTest, DamageTwiceInOneSecondKeepsBothCopies) {
  TempDir dir;
  const auto file = dir.path() / "PlayerPrefs.sqlite3";
  WriteFile(file, "first damage, long enough to be read as a header by the library........");
  // Moves the first file aside and closes the fresh store that took its place, so the path can be
  // spoiled again.
  Prefs::Open(dir.path()).reset();
  // Clears what the fresh store may have left, so its log is not paired with the second damaged
  // file. Removing a file that does not exist is not an error here.
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
  WriteFile(file, "second damage, long enough to be read as a header by the library.......");
  Prefs::Open(dir.path()).reset();
  auto damaged = DamagedFiles(dir.path());
  std::vector<std::string> contents;
  // Compared by content, so the test does not depend on how the two names are told apart.
  for (const auto& path : damaged) contents.push_back(ReadFile(path));
  std::sort(contents.begin(), contents.end());
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_EQ(contents[0].rfind("first", 0), 0u);
  EXPECT_EQ(contents[1].rfind("second", 0), 0u);
}

TEST(PrefsDamageTest, NoPlaceForAFileIsReportedAndNothingIsClaimedSaved) {
  TempDir dir;
  WriteFile(dir.path() / "plain-file", "x");
  // A path that leads through a plain file cannot become a directory, whatever rights the user
  // has.
  const auto impossible = dir.path() / "plain-file" / "mahjong";
  LogCapture log;
  auto prefs = Prefs::Open(impossible);
  // Open still returns a usable store, one that lives in memory and carries the reason in
  // OpenError().
  EXPECT_TRUE(prefs->IsInMemory());
  EXPECT_NE(prefs->OpenError().find("cannot make the data directory " + impossible.string()),
            std::string::npos)
      << prefs->OpenError();
  auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(impossible.string()), std::string::npos) << errors[0];
  prefs->SetString("k", "v");
  // Save() reports failure because nothing reaches a disk, yet the value stays readable for as
  // long as this store lives.
  EXPECT_FALSE(prefs->Save());
  EXPECT_EQ(prefs->GetString("k"), "v");
  EXPECT_EQ(ReadFile(dir.path() / "plain-file"), "x");
}

}  // namespace
