/*
 * Drives GameSaveData, which keeps records as JSON text under string keys in PlayerPrefs and hands
 * them back as optionals. One path saves a list, restarts the host and reads it again. The others
 * plant text directly in PlayerPrefs, so that absent, empty and malformed values reach the loader
 * without going through Save.
 */
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "game/progress/GameSaveData.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;

namespace {
struct LevelRecord {
  int id = 1;
  int state = 0;
  JSON_RECORD(LevelRecord, id, state)
};
// The member initialisers matter here: a record read from partial JSON keeps them for whatever the
// text leaves out.
struct ModeRecord {
  int id = 1;
  std::string name = "Novice";
  bool unlocked = false;
  std::vector<LevelRecord> levels;
  JSON_RECORD(ModeRecord, id, name, unlocked, levels)
};
}  // namespace

TEST(GameSaveData, SaveIsDurableAtOnceAndLoadsAnEqualRecordAfterARestart) {
  TestHost host;
  std::vector<ModeRecord> modes(2);
  // Entry 0 stays at its initial values, so the expected text also pins how an untouched record is
  // written.
  modes[1].id = 2;
  modes[1].name = "Intermediate";
  modes[1].levels = {{1, 2}, {2, 1}};
  GameSaveData::Instance()->Save("NormalDataGameModeSaveName", modes);
  EXPECT_EQ(
      GameSaveData::Instance()->GetData("NormalDataGameModeSaveName"),
      R"([{"id":1,"name":"Novice","unlocked":false,"levels":[]},)"
      R"({"id":2,"name":"Intermediate","unlocked":false,"levels":[{"id":1,"state":2},{"id":2,"state":1}]}])");

  host.Restart();
  auto loaded = GameSaveData::Instance()->Load<std::vector<ModeRecord>>("NormalDataGameModeSaveName");
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 2u);
  EXPECT_EQ((*loaded)[1].name, "Intermediate");
  EXPECT_EQ((*loaded)[1].levels[0].state, 2);
}

TEST(GameSaveData, MissingAndEmptyKeysLoadAsAbsent) {
  TestHost host;
  auto* store = GameSaveData::Instance();
  EXPECT_FALSE(store->Exist("DataGameUserSave"));
  EXPECT_FALSE(store->Load<ModeRecord>("DataGameUserSave"));
  engine::PlayerPrefs::Get().SetString("DataGameUserSave", "");
  EXPECT_TRUE(store->Exist("DataGameUserSave"));
  // The non-empty start value shows that Load clears the string: an empty stored value counts as
  // absent, not as an error.
  std::string error = "x";
  EXPECT_FALSE(store->Load<ModeRecord>("DataGameUserSave", &error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(store->GetData("nothing"), "");
}

TEST(GameSaveData, UnreadableTextIsAnErrorAndCanBeKeptAside) {
  TestHost host;
  auto* store = GameSaveData::Instance();
  auto& prefs = engine::PlayerPrefs::Get();
  prefs.SetString("DataSettingSave", "{\"id\":");
  std::string error;
  EXPECT_FALSE(store->Load<ModeRecord>("DataSettingSave", &error));
  EXPECT_FALSE(error.empty());

  EXPECT_FALSE(store->LoadOrSetAside<ModeRecord>("DataSettingSave"));
  EXPECT_EQ(prefs.GetString("DataSettingSave.unreadable"), "{\"id\":");
  EXPECT_EQ(host.CountLog("record 'DataSettingSave' could not be read", engine::LogLevel::Error), 1);
  // A second bad record never overwrites the first backup.
  prefs.SetString("DataSettingSave", "[1,2]");
  store->LoadOrSetAside<ModeRecord>("DataSettingSave");
  EXPECT_EQ(prefs.GetString("DataSettingSave.unreadable"), "{\"id\":");
  EXPECT_EQ(prefs.GetString("DataSettingSave.unreadable.2"), "[1,2]");
  // Unknown members are ignored, missing ones keep their creation values.
  prefs.SetString("m", R"({"name":"X","extra":[1],"levels":[{"state":2}]})");
  auto m = store->LoadOrSetAside<ModeRecord>("m");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, 1);
  EXPECT_EQ(m->name, "X");
  // Defaults apply inside nested records as well: the level gave only its state, so its id stays
  // 1.
  EXPECT_EQ(m->levels.at(0).id, 1);
}
