// Batches of preference writes: held back from the file while open (Save() inside commits nothing),
// committed once at the end of the outermost, and a process killed inside a batch keeps none of them.
#include <signal.h>

#include "engine/store/Prefs.h"
#include "engine/store/PrefsBatch.h"
#include "tests/engine/StoreTestSupport.h"
#include "tests/support/StoreFile.h"

namespace {

using engine::Prefs;
using engine::PrefsBatch;
using store_test::RunInChild;
using store_test::TempDir;
using testing_support::StoreFile;

class PrefsBatchTest : public ::testing::Test {
 protected:
  std::optional<std::string> InFile(const std::string& key) { return StoreFile(dir.path()).Text(key); }
  TempDir dir;
};

TEST_F(PrefsBatchTest, NestedBatchesReachTheFileTogetherAtTheEndOfTheOutermost) {
  auto prefs = Prefs::Open(dir.path());
  prefs->SetString("level", "0");
  ASSERT_TRUE(prefs->Save());
  {
    PrefsBatch outer(*prefs);
    prefs->SetString("level", "1");
    EXPECT_TRUE(prefs->Save());  // held back: nothing committed yet
    {
      PrefsBatch inner(*prefs);
      prefs->SetString("quest", "1");
      prefs->Save();
    }
    EXPECT_TRUE(prefs->InBatch());
    EXPECT_EQ(InFile("level"), "0");
    EXPECT_EQ(InFile("quest"), std::nullopt);
    EXPECT_EQ(prefs->GetString("quest"), "1");  // the store itself sees its writes at once
    prefs->SetString("hints", "6");
  }
  EXPECT_FALSE(prefs->InBatch());
  EXPECT_FALSE(prefs->HasUnsavedChanges());
  EXPECT_EQ(InFile("level"), "1");
  EXPECT_EQ(InFile("quest"), "1");
  EXPECT_EQ(InFile("hints"), "6");
}

TEST_F(PrefsBatchTest, AProcessKilledInsideABatchKeepsNoneOfItsWrites) {
  {
    auto prefs = Prefs::Open(dir.path());
    prefs->SetString("level", "0");
  }
  const int status = RunInChild([&] {
    auto prefs = Prefs::Open(dir.path());
    PrefsBatch batch(*prefs);
    prefs->SetString("level", "1");
    prefs->Save();
    prefs->SetString("quest", "1");
    prefs->Save();
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  auto prefs = Prefs::Open(dir.path());
  EXPECT_EQ(prefs->GetString("level"), "0");
  EXPECT_FALSE(prefs->HasKey("quest"));
}

// A store closed while a batch is still open (a programming slip) still writes what it holds.
TEST_F(PrefsBatchTest, ClosingTheStoreInsideABatchStillSavesItsWrites) {
  {
    auto prefs = Prefs::Open(dir.path());
    prefs->BeginBatch();
    prefs->SetString("level", "1");
  }
  EXPECT_EQ(Prefs::Open(dir.path())->GetString("level"), "1");
}

}  // namespace
