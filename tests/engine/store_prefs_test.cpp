// The preference store's values, kinds, saving and reopening.
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>

#include "engine/store/Prefs.h"
#include "tests/engine/StoreTestSupport.h"
#include "tests/support/FailingDisk.h"

namespace {

using engine::PrefKind;
using engine::Prefs;
using engine::PrefValue;
using store_test::RunInChild;
using store_test::TempDir;

// The directory belongs to the fixture and outlives the stores opened in a test. A test can
// therefore close one store, open another on the same path and see what really reached the file.
class PrefsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Prefs> Open() { return Prefs::Open(dir.path()); }
  TempDir dir;
};

// One row of the value table. isInt picks the member that counts: number for an int case, text
// otherwise. The other one is filler that SetCase and ExpectCase do not read for that kind.
struct ValueCase {
  const char* name;
  std::string key;
  bool isInt;
  std::string text;
  int number;
};

// Keys must stay distinct, because the reopening test compares the number of stored keys with the
// number of cases. The text with a NUL passes its length, 6, explicitly (a, NUL, b, two quotes,
// c). Built from the bare literal, the string would stop at the NUL and hold only "a", and the
// case would test nothing.
std::vector<ValueCase> ValueCases() {
  return {
      {"plain text", "greeting", false, "hello", 0},
      {"empty text", "empty", false, "", 0},
      {"utf8 text", "name", false, "\xE9\xBA\xBB\xE5\xB0\x86 \xF0\x9F\x80\x84", 0},
      {"json text", "DataGameUserSave", false, R"({"hints":3,"list":[1,2]})", 0},
      {"text with NUL and quotes", "odd", false, std::string("a\0b'\"c", 6), 0},
      {"long text", "long", false, std::string(200000, 'x'), 0},
      {"key with spaces", "a key with 'quotes'", false, "v", 0},
      {"zero", "zero", true, "", 0},
      {"negative", "neg", true, "", -1},
      {"int max", "max", true, "", INT_MAX},
      {"int min", "min", true, "", INT_MIN},
  };
}

void SetCase(Prefs& prefs, const ValueCase& c) {
  if (c.isInt) {
    prefs.SetInt(c.key, c.number);
  } else {
    prefs.SetString(c.key, c.text);
  }
}

// An ASSERT here returns from this helper only, so a missing key does not stop the caller's loop
// from checking the remaining cases. SCOPED_TRACE adds the case name to each failure, which the
// shared line numbers could not tell apart.
void ExpectCase(const Prefs& prefs, const ValueCase& c) {
  SCOPED_TRACE(c.name);
  ASSERT_TRUE(prefs.HasKey(c.key));
  auto found = prefs.Find(c.key);
  ASSERT_TRUE(found);
  if (c.isInt) {
    EXPECT_EQ(found->kind, PrefKind::Int);
    // The fallback 12345 is not a number in the table, so a store that wrongly returned the
    // fallback could not pass.
    EXPECT_EQ(prefs.GetInt(c.key, 12345), c.number);
    // An int also reads as its decimal text, so -1 gives "-1". The reverse does not hold, as the
    // text branch shows.
    EXPECT_EQ(prefs.GetString(c.key, "fallback"), std::to_string(c.number));
  } else {
    EXPECT_EQ(found->kind, PrefKind::Text);
    EXPECT_EQ(prefs.GetString(c.key, "fallback"), c.text);
    EXPECT_EQ(prefs.GetInt(c.key, 12345), 12345) << "text never reads as an integer";
  }
}

// Values are checked twice. The first pass runs before Save(), so reads must already see pending
// writes. The second uses a new store after the block has destroyed the first, so its values can
// only come from the file.
TEST_F(PrefsTest, ValuesOfBothKindsAreSeenAtOnceAndAfterReopening) {
  {
    auto prefs = Open();
    ASSERT_FALSE(prefs->IsInMemory());
    EXPECT_EQ(prefs->FilePath(), dir.path() / "PlayerPrefs.sqlite3");
    for (const auto& c : ValueCases()) SetCase(*prefs, c);
    for (const auto& c : ValueCases()) ExpectCase(*prefs, c);
    EXPECT_TRUE(prefs->Save());
    EXPECT_FALSE(prefs->HasUnsavedChanges());
  }
  auto reopened = Open();
  for (const auto& c : ValueCases()) ExpectCase(*reopened, c);
  // Catches what the per-key checks cannot: extra rows left in the table. All 11 cases must give
  // exactly 11 keys.
  EXPECT_EQ(reopened->Keys().size(), ValueCases().size());
}

// An absent key reads as "" or 0 unless the caller passes a fallback. A stored empty string or
// zero looks the same through the getters, so HasKey() or Find() is needed to tell them apart.
TEST_F(PrefsTest, AbsentKeysGiveTheFallbacks) {
  auto prefs = Open();
  EXPECT_FALSE(prefs->HasKey("missing"));
  EXPECT_FALSE(prefs->Find("missing"));
  EXPECT_EQ(prefs->GetString("missing"), "");
  EXPECT_EQ(prefs->GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(prefs->GetInt("missing"), 0);
  EXPECT_EQ(prefs->GetInt("missing", 7), 7);
}

TEST_F(PrefsTest, SettingAKeyAgainReplacesItsValueAndKind) {
  {
    auto prefs = Open();
    prefs->SetString("k", "text");
    prefs->Save();
    // The text value is already in the file by now, so this has to replace an existing row and
    // change its kind, not just override a pending write.
    prefs->SetInt("k", 5);
    EXPECT_EQ(prefs->GetInt("k"), 5);
    prefs->Save();
    // Both writes to this key fall in one batch, and the later one must win when the batch is
    // saved.
    prefs->SetString("j", "one");
    prefs->SetString("j", "two");
    prefs->Save();
  }
  auto reopened = Open();
  // Comparing the whole PrefValue checks kind, text and number together. An int value carries its
  // decimal text "5" beside the number 5.
  EXPECT_EQ(reopened->Find("k"), (PrefValue{PrefKind::Int, "5", 5}));
  EXPECT_EQ(reopened->GetString("j"), "two");
}

TEST_F(PrefsTest, DeleteKeyRemovesOnlyThatKeyAndASetAfterItWins) {
  {
    auto prefs = Open();
    prefs->SetString("a", "1");
    prefs->SetString("b", "2");
    prefs->SetInt("c", 3);
    prefs->Save();
    prefs->DeleteKey("a");
    // The delete and the set of "c" go into the same batch, so their order matters. If the delete
    // were applied last, "c" would be gone after reopening instead of holding 4.
    prefs->DeleteKey("c");
    prefs->SetInt("c", 4);
    // Deleting a key that does not exist must neither disturb the rest of the batch nor create a
    // row. The key list after reopening shows both.
    prefs->DeleteKey("never-there");
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_TRUE(prefs->HasKey("b"));
    prefs->Save();
  }
  auto reopened = Open();
  EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(reopened->GetInt("c"), 4);
}

TEST_F(PrefsTest, DeleteAllThenReopenIsEmptyAndLaterSetsSurvive) {
  {
    auto prefs = Open();
    for (int i = 0; i < 20; ++i) {
      const std::string n = std::to_string(i);
      prefs->SetInt("k" + n, i);
    }
    prefs->Save();
  }
  {
    auto prefs = Open();
    ASSERT_EQ(prefs->Keys().size(), 20u);
    prefs->DeleteAll();
    EXPECT_TRUE(prefs->Keys().empty());
    EXPECT_FALSE(prefs->HasKey("k3"));
    prefs->Save();
  }
  {
    auto prefs = Open();
    EXPECT_TRUE(prefs->Keys().empty());
    prefs->SetString("old", "x");
    prefs->Save();
    prefs->DeleteAll();
    prefs->SetString("new", "y");  // in the same batch as the DeleteAll: written after the clearing
    prefs->Save();
  }
  EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"new"}));
}

TEST_F(PrefsTest, KeysAreSorted) {
  auto prefs = Open();
  for (const char* key : {"m", "B", "a", "z", "A1"}) prefs->SetInt(key, 1);
  // The order is by byte value, not alphabetical without regard to case: capitals come before
  // small letters, so "B" precedes "a". "A1" comes first because 'A' is less than 'B'.
  EXPECT_EQ(prefs->Keys(), (std::vector<std::string>{"A1", "B", "a", "m", "z"}));
}

TEST_F(PrefsTest, MakesAMissingDataDirectory) {
  // Two levels are missing, so creating just the last directory would not be enough.
  auto nested = dir.path() / "deep" / "er";
  {
    auto prefs = Prefs::Open(nested);
    EXPECT_FALSE(prefs->IsInMemory());
    // There is no Save() here. The value reaches the file because the store is destroyed at the
    // end of the block.
    prefs->SetString("k", "v");
  }
  EXPECT_EQ(Prefs::Open(nested)->GetString("k"), "v");
}

// The table is the file's public face: the sqlite3 client reads it as documented in README.md.
TEST_F(PrefsTest, TheTableHoldsKeyKindAndValueText) {
  {
    auto prefs = Open();
    prefs->SetString("name", "Mei");
    // Both values are still unsaved. Closing the block writes them before the separate SQLite
    // connection reads the file.
    prefs->SetInt("hints", -3);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "PlayerPrefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // typeof(value) exposes the storage class: an int preference is stored as text too, and only the
  // kind column marks it as an int. That is why the expected row is "hints|int|text|-3".
  ASSERT_EQ(sqlite3_prepare_v2(db, "select key, kind, typeof(value), value from prefs order by key", -1,
                               &stmt, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < 4; ++i) row += std::string(i ? "|" : "") + (const char*)sqlite3_column_text(stmt, i);
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  std::string mode;
  // WAL mode is recorded in the database file itself, so this plain connection sees the mode the
  // store chose without setting it.
  sqlite3_prepare_v2(db, "pragma journal_mode", -1, &stmt, nullptr);
  if (sqlite3_step(stmt) == SQLITE_ROW) mode = (const char*)sqlite3_column_text(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"hints|int|text|-3", "name|text|text|Mei"}));
  EXPECT_EQ(mode, "wal");
}

// A row edited by hand to an int kind with a non-number is kept as text rather than dropped.
TEST_F(PrefsTest, AnIntRowThatIsNotANumberReadsAsText) {
  // The temporary store is destroyed at the end of this statement, which writes the row and closes
  // the file before the edit below.
  Open()->SetInt("n", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "PlayerPrefs.sqlite3").c_str(), &db), SQLITE_OK);
  // The value starts with digits on purpose. A lenient parse would stop at the "a" and accept 12,
  // whereas the whole text must be a number to count as an int. The kind column still says int
  // after this edit.
  ASSERT_EQ(sqlite3_exec(db, "update prefs set value='12abc' where key='n'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto prefs = Open();
  EXPECT_EQ(prefs->Find("n"), (PrefValue{PrefKind::Text, "12abc", 0}));
}

// While another connection holds the write lock, Save() fails after the busy timeout and keeps the
// writes; the next Save() after the lock is gone writes them.
TEST_F(PrefsTest, AFailedSaveKeepsTheWritesPending) {
  auto prefs = Open();
  prefs->SetString("a", "1");
  ASSERT_TRUE(prefs->Save());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "PlayerPrefs.sqlite3").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would wait until the first write,
  // and the Save() below would then succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs->SetString("a", "2");
  prefs->SetInt("b", 3);
  {
    store_test::LogCapture log;
    EXPECT_FALSE(prefs->Save());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("they stay pending"), std::string::npos) << log.Errors()[0];
  }
  EXPECT_TRUE(prefs->HasUnsavedChanges());
  // Reads keep giving the newest value although it has not reached the file, where "a" is still
  // "1".
  EXPECT_EQ(prefs->GetString("a"), "2");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(prefs->Save());
  // Closes the first store so that the checks below read from the file and not from its memory.
  prefs.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetString("a"), "2");
  EXPECT_EQ(reopened->GetInt("b"), 3);
}

// The log beside the store takes the room of one commit, not of every commit of a long session: a game
// saves after every move, and on a small disk a log that only grows fills it (it was 4 MB beside a
// 94 KB store). A clean close leaves no log at all.
TEST_F(PrefsTest, TheLogStaysTheSizeOfOneCommitOverManyCommits) {
  const auto wal = dir.path() / (std::string(Prefs::kFileName) + "-wal");
  auto prefs = Open();
  prefs->SetString("modes", std::string(30000, 'm'));
  ASSERT_TRUE(prefs->Save());
  uintmax_t largest = 0;
  for (int i = 0; i < 400; ++i) {
    prefs->SetString("board", std::string(6000, 'b') + std::to_string(i));  // two pages and a bit
    prefs->SetInt("moves", i);
    ASSERT_TRUE(prefs->Save());
    largest = std::max(largest, std::filesystem::file_size(wal));
  }
  // One commit of the board: its pages, the table's pages above them, the log's headers.
  EXPECT_LE(largest, 8u * 4096u + 32u) << "the log grew with the commits";
  prefs.reset();
  EXPECT_FALSE(std::filesystem::exists(wal))
      << "a clean close leaves a log of " << std::filesystem::file_size(wal);
  EXPECT_EQ(Open()->GetInt("moves"), 399);
}

// Retrying a save that keeps failing logs the failure once and keeps every write; the save that works
// again writes them all and says so once.
TEST_F(PrefsTest, ASaveRefusedForSpaceIsReportedOnceAndRetriedUntilItWorks) {
  testing_support::FailingDisk disk;
  auto prefs = Open();
  prefs->SetString("a", "1");
  ASSERT_TRUE(prefs->Save());
  EXPECT_TRUE(prefs->SaveFailure().empty());
  disk.SetFull(true);
  store_test::LogCapture log;
  prefs->SetString("a", "2");
  prefs->SetInt("b", 3);
  prefs->DeleteKey("c");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(prefs->Save());
  EXPECT_GT(disk.RefusedWrites(), 0);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(
      prefs->SaveFailure().find("could not save 3 change(s) to " + (dir.path() / Prefs::kFileName).string()),
      std::string::npos)
      << prefs->SaveFailure();
  EXPECT_TRUE(prefs->SaveFailedForSpace());
  EXPECT_EQ(prefs->PendingCount(), 3u);
  disk.SetFull(false);
  EXPECT_TRUE(prefs->Save());
  EXPECT_TRUE(prefs->SaveFailure().empty());
  EXPECT_FALSE(prefs->SaveFailedForSpace());
  EXPECT_EQ(log.Errors().size(), 1u);
  prefs.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetString("a"), "2");
  EXPECT_EQ(reopened->GetInt("b"), 3);
}

// A store opened in memory on purpose reports Save() as successful, though there is no file to
// write. Callers that must know whether values will last have to ask IsInMemory().
TEST(PrefsInMemoryTest, WorksWithoutAFile) {
  auto prefs = Prefs::OpenInMemory();
  EXPECT_TRUE(prefs->IsInMemory());
  EXPECT_TRUE(prefs->FilePath().empty());
  prefs->SetInt("n", 2);
  EXPECT_TRUE(prefs->Save());
  EXPECT_EQ(prefs->GetInt("n"), 2);
}

// What a process leaves behind: saved values always; unsaved ones only when the store is destroyed
// (a clean quit), not when the process is killed.
struct EndingCase {
  const char* name;
  // Runs after a="1" and c="x" have been saved, and is not followed by a Save().
  std::function<void(Prefs&)> unsavedWrites;
  bool killed;
  // Values are compared as text, so the int 3 is listed as "3".
  std::map<std::string, std::string> expected;
};

// Each case saves a starting state in a child process, makes further changes and ends the child in
// one of two ways. The parent then opens the directory to see what is left. A killed child must
// leave a="1" and c="x" whatever it changed afterwards.
TEST_F(PrefsTest, UnsavedWritesAreLostOnAKillButWrittenOnACleanClose) {
  const std::vector<EndingCase> cases = {
      {"set, killed",
       [](Prefs& p) {
         p.SetString("a", "2");
         p.SetInt("b", 3);
       },
       true,
       {{"a", "1"}, {"c", "x"}}},
      {"set, clean close",
       [](Prefs& p) {
         p.SetString("a", "2");
         p.SetInt("b", 3);
       },
       false,
       {{"a", "2"}, {"b", "3"}, {"c", "x"}}},
      {"delete, killed", [](Prefs& p) { p.DeleteKey("c"); }, true, {{"a", "1"}, {"c", "x"}}},
      {"delete, clean close", [](Prefs& p) { p.DeleteKey("c"); }, false, {{"a", "1"}}},
      {"delete all, killed", [](Prefs& p) { p.DeleteAll(); }, true, {{"a", "1"}, {"c", "x"}}},
      {"delete all, clean close", [](Prefs& p) { p.DeleteAll(); }, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory for each case, since rows left by an earlier case would show up in the
    // next one's result.
    TempDir caseDir;
    int status = RunInChild([&] {
      auto prefs = Prefs::Open(caseDir.path());
      prefs->SetString("a", "1");
      prefs->SetString("c", "x");
      prefs->Save();
      c.unsavedWrites(*prefs);
      // SIGKILL cannot be caught and runs no destructors, so the pending writes get no chance to
      // be flushed. It has to happen in a child, or it would end the test program itself.
      if (c.killed) raise(SIGKILL);
      prefs.reset();
    });
    if (c.killed) {
      // Confirms that the child ended as the case intends. Had it failed earlier, the file's
      // contents would say nothing about the rule being tested.
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto prefs = Prefs::Open(caseDir.path());
    std::map<std::string, std::string> seen;
    for (const auto& key : prefs->Keys()) seen[key] = prefs->GetString(key);
    EXPECT_EQ(seen, c.expected);
  }
}

}  // namespace
