/*
 * Checks a quest store with 83 entries: the built-in list, the text it saves, how counting calls
 * complete quests, and how the lists are ordered. Quests that complete are announced through the
 * messenger, and the fixture collects their titles in order. To see whether a call saves, a test
 * puts a marker under a storage key and looks whether the marker is still there afterwards. Tests
 * that cover reloading call host.Restart() and then ask for Instance() again, so that the values
 * they read come from storage.
 */
#include <vector>

#include "engine/scene/Runtime.h"
#include "game/progress/DataGameAchievement.h"
#include "tests/game/ProgressFixture.h"

namespace {

class AchievementTest : public ProgressTest {
 protected:
  void SetUp() override {
    // Registered before the test body runs, so the first completed quest is already caught.
    host.runtime().messenger().AddListener("NEW_ACHIEVEMENT",
                                           [this](const std::string& title) { announced.push_back(title); });
  }
  // Titles in order of announcement. Nothing clears the list within a test, so later checks must
  // include the earlier titles too.
  std::vector<std::string> announced;
};

// Turns record pointers into titles so that an order can be checked by readable names. Each
// pointer is dereferenced, so the list must hold no null entry.
std::vector<std::string> Titles(const std::vector<DataGameAchievementSave*>& quests) {
  std::vector<std::string> titles;
  for (auto* q : quests) titles.push_back(q->title);
  return titles;
}

}  // namespace

TEST_F(AchievementTest, TheEightyThreeQuestsInOrder) {
  struct First {
    const char* title;
    const char* desc;
  };
  const First firsts[] = {{"First try", "Enjoy the 1st game time"},
                          {"First hint", "use 'Hint' as a first time"},
                          {"First Shuffle", "use 'Shuffle' as a first time"}};
  const char* modes[] = {"Adorable",    "Beautiful", "Cute",       "Delightful", "Elegant",
                         "Fashionable", "Gorgeous",  "Harmonic",   "Immaculate", "Joyful",
                         "Kind",        "Lovely",    "Mysterious", "Nimble",     "Oceanic",
                         "Pretty",      "Queenly",   "Romantic",   "Splendent",  "Titanic"};
  // The count is kept both as text, for building titles and descriptions, and as a number, for
  // comparing with the target.
  struct Level {
    const char* count;
    int target;
    int reward;
  };
  const Level levels[] = {{"10", 10, 1}, {"20", 20, 2}, {"40", 40, 3}, {"60", 60, 5}};

  auto all = DataGameAchievement::Instance()->GetAllAchievement();
  ASSERT_EQ(all.size(), 83u);
  int reward = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(all[i]->title, firsts[i].title);
    EXPECT_EQ(all[i]->desc, firsts[i].desc);
    EXPECT_EQ(all[i]->targetAmount, 1);
    EXPECT_EQ(all[i]->rewardAmount, 1);
  }
  for (int m = 0; m < 20; ++m) {
    for (int k = 0; k < 4; ++k) {
      // The three first-time quests fill positions 0 to 2, then each mode takes four in a row.
      // Mode 1 with k = 2 gives 3 + 4 + 2 = 9, which is "Beautiful 40", and the last one is 3 + 76
      // + 3 = 82.
      const DataGameAchievementSave* q = all[3 + 4 * m + k];
      SCOPED_TRACE(q->title);
      EXPECT_EQ(q->title, std::string(modes[m]) + " " + levels[k].count);
      EXPECT_EQ(q->desc, std::string("Complete ") + levels[k].count + " levels in " + modes[m]);
      EXPECT_EQ(q->targetAmount, levels[k].target);
      EXPECT_EQ(q->rewardAmount, levels[k].reward);
    }
  }
  for (auto* q : all) {
    EXPECT_EQ(q->currentAmount, 0);
    EXPECT_FALSE(q->finished);
    reward += q->rewardAmount;
  }
  // Three first-time quests pay 1 each and every mode pays 1 + 2 + 3 + 5 = 11, so the total is 3 +
  // 20 x 11 = 223.
  EXPECT_EQ(reward, 223);
  EXPECT_EQ(DataGameAchievement::Instance()->GetAllLevelAchievement().size(), 80u);
  EXPECT_EQ(DataGameAchievement::Instance()->GetProgress(), "0/83");
}

TEST_F(AchievementTest, FirstRunStoresEachKeyAsCompactText) {
  DataGameAchievement::Instance();
  // The comparison is on exact text, so a change in field order, spacing or wording fails here
  // even if the record would still load.
  EXPECT_EQ(Stored("dataFirstTryName"),
            R"({"title":"First try","desc":"Enjoy the 1st game time","currentAmount":0,"targetAmount":1,)"
            R"("rewardAmount":1,"finished":false})");
  EXPECT_EQ(Stored("dataFirstHintName"),
            R"({"title":"First hint","desc":"use 'Hint' as a first time","currentAmount":0,"targetAmount":1,)"
            R"("rewardAmount":1,"finished":false})");
  EXPECT_EQ(Stored("dataFirstShuffle"),
            R"({"title":"First Shuffle","desc":"use 'Shuffle' as a first time","currentAmount":0,)"
            R"("targetAmount":1,"rewardAmount":1,"finished":false})");
  const char* modes[] = {"Adorable",    "Beautiful", "Cute",       "Delightful", "Elegant",
                         "Fashionable", "Gorgeous",  "Harmonic",   "Immaculate", "Joyful",
                         "Kind",        "Lovely",    "Mysterious", "Nimble",     "Oceanic",
                         "Pretty",      "Queenly",   "Romantic",   "Splendent",  "Titanic"};
  // Template for one stored quest: %1 is the mode, %2 the level count and %3 the reward. The count
  // appears three times, twice inside text and once as a bare number.
  const char* quest = R"({"title":"%1 %2","desc":"Complete %2 levels in %1","currentAmount":0,)"
                      R"("targetAmount":%2,"rewardAmount":%3,"finished":false})";
  std::string expected = "[";
  for (int m = 0; m < 20; ++m) {
    expected += m ? ",[" : "[";
    const char* counts[] = {"10", "20", "40", "60"};
    const char* rewards[] = {"1", "2", "3", "5"};
    for (int k = 0; k < 4; ++k) {
      std::string q = quest;
      for (auto [mark, text] : {std::pair{"%1", modes[m]}, {"%2", counts[k]}, {"%3", rewards[k]}}) {
        // Replaces every occurrence of the two-character mark. The loop ends because none of the
        // inserted texts contains a mark itself.
        for (size_t at; (at = q.find(mark)) != std::string::npos;) q.replace(at, 2, text);
      }
      expected += (k ? "," : "") + q;
    }
    expected += "]";
  }
  expected += "]";
  EXPECT_EQ(Stored("dataLevelName"), expected);
}

TEST_F(AchievementTest, FirstQuestsCompleteOnceAndThenSaveNothing) {
  auto* store = DataGameAchievement::Instance();
  store->CheckFirstTry(1);
  store->CheckFirstHint(1);
  store->ChecKFirstShuffle(1);
  EXPECT_EQ(announced, (std::vector<std::string>{"First try", "First hint", "First Shuffle"}));
  EXPECT_EQ(host.CountLog("checkFirstTry"), 1);
  EXPECT_EQ(host.CountLog("checkFirstHint"), 1);
  EXPECT_EQ(host.CountLog("shuffle"), 1);

  // The quest is already complete, so a second call must leave the marker in place, announce
  // nothing and keep the amount at 1.
  MarkUnsaved("dataFirstTryName");
  store->CheckFirstTry(1);
  EXPECT_EQ(Stored("dataFirstTryName"), "unsaved");
  EXPECT_EQ(announced.size(), 3u);
  EXPECT_EQ(store->dataFirstTry.currentAmount, 1);
  EXPECT_EQ(store->GetProgress(), "3/83");
}

TEST_F(AchievementTest, TenFirstWinsInAModeCompleteItsTenQuestOnce) {
  auto* store = DataGameAchievement::Instance();
  // Mode ids start at 0 here. One call adds its step to all four quests of the mode, so ten wins
  // complete the quest for 10 and bring the other three to 10 as well.
  for (int win = 0; win < 10; ++win) store->CheckLevel(0, 1);
  EXPECT_EQ(announced, std::vector<std::string>{"Adorable 10"});
  EXPECT_EQ(host.CountLog("checkLevelAdorable 10"), 1);
  EXPECT_EQ(host.CountLog("modeId:0::count:20"), 10);
  const auto& adorable = store->dataLevel[0];
  EXPECT_EQ(adorable[0].currentAmount, 10);
  EXPECT_EQ(adorable[1].currentAmount, 10);
  EXPECT_EQ(adorable[2].currentAmount, 10);
  EXPECT_EQ(adorable[3].currentAmount, 10);
  EXPECT_EQ(store->dataLevel[1][0].currentAmount, 0);

  // A large step completes several quests, each announced once, and stops at the targets.
  store->CheckLevel(19, 45);
  EXPECT_EQ(announced, (std::vector<std::string>{"Adorable 10", "Titanic 10", "Titanic 20", "Titanic 40"}));
  // The step of 45 is cut to the target of 40 here, while the quest for 60 is still short of its
  // target and keeps the full 45.
  EXPECT_EQ(store->dataLevel[19][2].currentAmount, 40);
  EXPECT_EQ(store->dataLevel[19][3].currentAmount, 45);

  host.Restart();
  EXPECT_EQ(DataGameAchievement::Instance()->dataLevel[0][1].currentAmount, 10);
}

TEST_F(AchievementTest, CheckLevelOutsideTheModesDoesNothing) {
  auto* store = DataGameAchievement::Instance();
  // Valid ids are 0 to 19, so 20 is the first one past the end. The marker is set again for each
  // id so that every call is judged alone.
  for (int modeId : {20, 21, -1}) {
    SCOPED_TRACE(modeId);
    MarkUnsaved("dataLevelName");
    store->CheckLevel(modeId, 1);
    EXPECT_EQ(Stored("dataLevelName"), "unsaved");
  }
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(host.CountLog("CheckLevel: mode -1 is out of range; nothing changed", engine::LogLevel::Error),
            1);
}

TEST_F(AchievementTest, SortGroupsCompleteThenInProgressThenClaimed) {
  auto* store = DataGameAchievement::Instance();
  // With no progress at all, sorting must change nothing. The lists hold pointers, so this also
  // shows that both return the same records.
  EXPECT_EQ(store->GetSortAchievement(), store->GetAllAchievement());
  EXPECT_EQ(store->GetSquareSortAchievement(), store->GetAllLevelAchievement());

  store->CheckFirstHint(1);                              // complete
  for (int i = 0; i < 10; ++i) store->CheckLevel(2, 1);  // "Cute 10" complete
  store->CheckFirstTry(1);
  // Claiming works on the store's own record, passed by address, and moves the quest from the
  // front group to the very end.
  store->FinishAchievement(&store->dataFirstTry);  // claimed
  EXPECT_EQ(store->GetProgress(), "3/83");

  auto sorted = Titles(store->GetSortAchievement());
  ASSERT_EQ(sorted.size(), 83u);
  EXPECT_EQ(sorted[0], "First hint");
  EXPECT_EQ(sorted[1], "Cute 10");
  EXPECT_EQ(sorted[2], "First Shuffle");
  EXPECT_EQ(sorted[3], "Adorable 10");
  EXPECT_EQ(sorted[82], "First try");
  auto square = Titles(store->GetSquareSortAchievement());
  ASSERT_EQ(square.size(), 80u);
  EXPECT_EQ(square[0], "Cute 10");
  EXPECT_EQ(square[1], "Adorable 10");
  // "Cute 10" comes first, the four Adorable and four Beautiful quests follow at 1 to 8, so "Cute
  // 20" lands at 9. Its progress of 10 out of 20 does not move it forward.
  EXPECT_EQ(square[9], "Cute 20");  // in progress keeps list order
}

TEST_F(AchievementTest, ProgressCountsCompleteAndClaimedAndClaimingSavesEveryKey) {
  auto* store = DataGameAchievement::Instance();
  store->ChecKFirstShuffle(1);
  EXPECT_EQ(store->GetProgress(), "1/83");
  // The markers are set after the quest completed, so whatever replaces them must come from the
  // claim.
  for (const char* key : {"dataFirstTryName", "dataFirstHintName", "dataFirstShuffle", "dataLevelName"}) {
    MarkUnsaved(key);
  }
  store->FinishAchievement(&store->dataFirstShuffle);
  EXPECT_EQ(store->GetProgress(), "1/83");
  for (const char* key : {"dataFirstTryName", "dataFirstHintName", "dataFirstShuffle", "dataLevelName"}) {
    EXPECT_NE(Stored(key), "unsaved") << key;
  }
  // A claimed quest stays claimed after a restart and never counts again.
  host.Restart();
  store = DataGameAchievement::Instance();
  EXPECT_TRUE(store->dataFirstShuffle.finished);
  // The quest was claimed before the restart, so this call must not raise the count to 2.
  store->ChecKFirstShuffle(1);
  EXPECT_EQ(store->GetProgress(), "1/83");
  store->FinishAchievement(nullptr);
  EXPECT_EQ(host.CountLog("FinishAchievement: no quest given", engine::LogLevel::Error), 1);
}

TEST_F(AchievementTest, AnUnreadableKeyIsRebuiltAloneAndTheOthersKeepTheirProgress) {
  auto* store = DataGameAchievement::Instance();
  store->CheckFirstTry(1);
  store->CheckLevel(4, 3);
  // Planted before the restart so that the next Instance() reads the damaged text. The other keys
  // stay as the store saved them.
  Plant("dataFirstHintName", "{broken");
  host.Restart();
  store = DataGameAchievement::Instance();
  EXPECT_EQ(store->dataFirstTry.currentAmount, 1);
  EXPECT_EQ(store->dataLevel[4][0].currentAmount, 3);
  EXPECT_EQ(store->dataFirstHint.title, "First hint");
  // The damaged text is kept under a second key, while the quest itself is back with its default
  // title.
  EXPECT_EQ(Stored("dataFirstHintName.unreadable"), "{broken");
}
