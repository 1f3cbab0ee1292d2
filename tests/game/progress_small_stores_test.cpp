/*
 * Checks the statistics, settings and consent stores by comparing what their methods return with
 * the text they leave in PlayerPrefs. Most tests plant a text, restart the host and call
 * Instance(), which loads the store on first use. A pointer taken before a restart belongs to the
 * old run, so it is fetched again afterwards. The stores differ in when they write: each saves a
 * new record at once, but after loading a readable one only the consent store saves again.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/progress/DataGDPRConfirm.h"
#include "game/progress/DataSetting.h"
#include "game/progress/DataStatistics.h"
#include "game/progress/ProgressComponents.h"
#include "tests/game/ProgressFixture.h"

using SmallStoresTest = ProgressTest;

TEST_F(SmallStoresTest, FirstRunRecordsAreSavedAsCompactText) {
  // The returned pointers are not needed: the first use finds no record, creates the default one
  // and saves it.
  DataStatistics::Instance();
  DataSetting::Instance();
  DataGDPRConfirm::Instance();
  EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":false,"playtimes":0,"wintimes":0})");
  EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":true})");
  EXPECT_EQ(Stored("GDPRConfirm"), R"({"firstShow":true,"agree":true})");
}

// The two questions are asked at different moments. IsFirstPlay is true until a game starts, while
// IsFirstWin is true only between the first win and the second, so it has to be asked after
// WinBattle.
TEST_F(SmallStoresTest, StatisticsCountGamesAndTheFirstWin) {
  auto* stats = DataStatistics::Instance();
  EXPECT_TRUE(stats->IsFirstPlay());
  EXPECT_FALSE(stats->IsFirstWin());
  stats->StartBattle("Adorable");
  EXPECT_FALSE(stats->IsFirstPlay());
  EXPECT_EQ(stats->playTimes(), 1);
  // The log line carries the count from before the game was added, hence 0 while playTimes()
  // already returns 1.
  EXPECT_EQ(host.CountLog("StartBattle playtimes: 0"), 1);
  stats->WinBattle("Adorable");
  EXPECT_TRUE(stats->IsFirstWin());
  stats->WinBattle("Cute");
  EXPECT_FALSE(stats->IsFirstWin());
  stats->SetRated();
  EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":true,"playtimes":1,"wintimes":2})");
}

TEST_F(SmallStoresTest, UnreadableStatisticsAreLoggedKeptAsideAndReplacedByANewRecord) {
  // Three ways to fail: text that is not JSON, a member of the wrong type, and a top-level value
  // that is not an object.
  for (const std::string bad : {"not json", R"({"playtimes":"3"})", "[]"}) {
    SCOPED_TRACE(bad);
    Plant("DataStatistics", bad);
    host.Restart();
    host.ClearLogs();
    auto* stats = DataStatistics::Instance();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->playTimes(), 0);
    EXPECT_EQ(stats->winTimes(), 0);
    EXPECT_FALSE(stats->isRated());
    EXPECT_EQ(host.CountLog("InitData exception = ", engine::LogLevel::Error), 1);
    EXPECT_EQ(host.CountLog("record 'DataStatistics' could not be read", engine::LogLevel::Error), 1);
    EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":false,"playtimes":0,"wintimes":0})");
    // Removes this round's backup so that the next round, and the check after the loop, can use
    // the plain ".unreadable" key again.
    engine::PlayerPrefs::Get().DeleteKey("DataStatistics.unreadable");
  }
  Plant("DataStatistics", "{oops");
  host.Restart();
  DataStatistics::Instance();
  EXPECT_EQ(Stored("DataStatistics.unreadable"), "{oops");
}

TEST_F(SmallStoresTest, ALoadedStatisticsRecordIsNotSavedAgainButSettingsAndConsentDiffer) {
  // The spaces are the evidence: a save writes compact text, so finding them unchanged after the
  // load proves that nothing was written.
  const std::string stats = R"({ "isRated": true, "playtimes": 3, "wintimes": 2 })";
  Plant("DataStatistics", stats);
  Plant("DataSettingSave", R"({ "sound": false, "music": true })");
  Plant("GDPRConfirm", R"({ "firstShow": false, "agree": false })");
  host.Restart();
  EXPECT_EQ(DataStatistics::Instance()->playTimes(), 3);
  EXPECT_TRUE(DataStatistics::Instance()->isRated());
  EXPECT_EQ(Stored("DataStatistics"), stats);
  // Settings load without saving; the consent store saves in both cases.
  EXPECT_FALSE(DataSetting::Instance()->GetGameSound());
  EXPECT_EQ(Stored("DataSettingSave"), R"({ "sound": false, "music": true })");
  EXPECT_FALSE(DataGDPRConfirm::Instance()->GetGDPRAgreeState());
  // The values are the same but the spaces are gone, which shows that the consent store wrote the
  // record again on loading.
  EXPECT_EQ(Stored("GDPRConfirm"), R"({"firstShow":false,"agree":false})");
}

TEST_F(SmallStoresTest, SettingsSwitchesSurviveARestart) {
  auto* setting = DataSetting::Instance();
  EXPECT_TRUE(setting->GetGameSound());
  EXPECT_TRUE(setting->GetGameMusic());
  // Both switches go to the opposite of their default, so reading false after the restart cannot
  // come from a new record.
  setting->SetGameSound(false);
  setting->SetGameMusic(false);
  host.Restart();
  EXPECT_FALSE(DataSetting::Instance()->GetGameSound());
  EXPECT_FALSE(DataSetting::Instance()->GetGameMusic());
  Plant("DataSettingSave", "sound=on");
  host.Restart();
  EXPECT_TRUE(DataSetting::Instance()->GetGameSound());
  EXPECT_EQ(Stored("DataSettingSave.unreadable"), "sound=on");
}

TEST_F(SmallStoresTest, TheConsentRecordIsSharedTextUnderGDPRConfirm) {
  // The key is spelled out here because the services side uses the same one; renaming the constant
  // alone would split the two.
  EXPECT_STREQ(DataGDPRConfirm::kSaveKey, "GDPRConfirm");
  // Written by the services side (same key, same two members, possibly more it knows of).
  Plant("GDPRConfirm", R"({"firstShow":false,"agree":false})");
  host.Restart();
  auto* consent = DataGDPRConfirm::Instance();
  EXPECT_FALSE(consent->GetGDPRFirstShow());
  EXPECT_FALSE(consent->GetGDPRAgreeState());
  EXPECT_EQ(Stored("GDPRConfirm"), R"({"firstShow":false,"agree":false})");
  // And what the game writes is what the services side reads.
  consent->SetGDPRAgreeState(true);
  EXPECT_EQ(Stored("GDPRConfirm"), R"({"firstShow":false,"agree":true})");
  // Reads the text straight into the record type, without the store, as another reader of the same
  // key would.
  GDPRConfirm read;
  ASSERT_TRUE(engine::FromJsonText(Stored("GDPRConfirm"), read));
  EXPECT_FALSE(read.firstShow);
  EXPECT_TRUE(read.agree);
}

TEST_F(SmallStoresTest, EveryStoreClassIsRegisteredForTemplates) {
  // Has to run before Create, which finds a class by its registered name; a class left out would
  // give null below.
  RegisterProgressComponents();
  for (const char* name : {"GameSaveData", "DataGameProgress", "DataGameUser", "DataGameAchievement",
                           "DataStatistics", "DataSetting", "DataGDPRConfirm"}) {
    auto made = engine::ComponentRegistry::Create(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->TypeName(), name);
  }
}
