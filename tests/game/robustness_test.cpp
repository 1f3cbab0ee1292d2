// Bad input around the game must give a clear log line and lose nothing: garbage in every saved record,
// a missing tile theme, a missing sound file.
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/platform/Paths.h"
#include "engine/store/PlayerPrefs.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Speaker.h"
#include "game/board/ThemeFaces.h"
#include "game/progress/DataDailyChallenge.h"
#include "game/progress/DataGDPRConfirm.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/progress/DataStatistics.h"
#include "tests/game/BoardFixture.h"

TEST_F(BoardFixture, GarbageInEverySavedRecordIsKeptAsideAndTheGameStartsFromDefaults) {
  const char* keys[] = {"NormalDataGameModeSaveName",
                        "DataGameUserSave",
                        "dataFirstTryName",
                        "dataFirstHintName",
                        "dataFirstShuffle",
                        "dataLevelName",
                        "DataStatistics",
                        "DataSettingSave",
                        "GDPRConfirm",
                        "202612",
                        "202611"};
  auto& prefs = engine::PlayerPrefs::Get();
  for (const char* key : keys) prefs.SetString(key, std::string("\x01garbage{[") + key);
  prefs.Save();
  host.Restart();  // a fresh run over the damaged store
  host.ClearLogs();

  // Every store comes up and the board can be played.
  ASSERT_NE(DataGameProgress::Instance(), nullptr);
  ASSERT_NE(DataGameUser::Instance(), nullptr);
  ASSERT_NE(DataGameAchievement::Instance(), nullptr);
  ASSERT_NE(DataStatistics::Instance(), nullptr);
  ASSERT_NE(DataSetting::Instance(), nullptr);
  ASSERT_NE(DataGDPRConfirm::Instance(), nullptr);
  ASSERT_NE(DataDailyChallenge::Instance(), nullptr);
  EXPECT_EQ(DataGameProgress::Instance()->GetAllDataGameModeList().size(), 20u);
  auto& fresh = engine::PlayerPrefs::Get();
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    // The damaged text is kept, and the key now holds a readable record again.
    EXPECT_EQ(fresh.GetString(std::string(key) + ".unreadable"), std::string("\x01garbage{[") + key);
    EXPECT_NE(fresh.GetString(key).rfind("\x01garbage", 0), 0u);
    EXPECT_GE(host.CountLog(key, engine::LogLevel::Error), 1);
  }
}

TEST_F(BoardFixture, AMissingTileThemeLogsAndTheBoardStillDeals) {
  const auto empty = host.dataDir() / "no-assets";
  std::filesystem::create_directories(empty);
  engine::Paths::SetAssetsDirOverride(empty);
  ThemeFaces::ClearCache();
  StartLevel(2, 3);
  EXPECT_EQ(host.CountLog("tile theme 1: no face images", engine::LogLevel::Error), 1);  // logged once
  ASSERT_FALSE(game->uiMjList.empty());
  // Faces still pair up, so the board can be cleared (tiles show their bodies only).
  std::map<int, int> count;
  for (UIMahjong* t : game->uiMjList) ++count[t->mSuit];
  for (auto [suit, n] : count) EXPECT_EQ(n % 2, 0) << suit;
  engine::Paths::SetAssetsDirOverride({});
  ThemeFaces::ClearCache();
}

TEST_F(BoardFixture, AMissingSoundFileLogsAndPlaysNothing) {
  auto silent = std::make_unique<engine::SilentAudio>();
  engine::SilentAudio* audio = silent.get();
  audio->failLoads = true;
  engine::Audio::Set(std::move(silent));
  Speaker::Instance()->PlayAudio("pickup");
  host.RunFrames(2);
  for (auto& e : audio->events)
    EXPECT_TRUE(e.what != "clip" && e.what != "source") << e.what << " " << e.file;
  EXPECT_GE(host.CountLog("cannot load", engine::LogLevel::Error), 1);
  engine::Audio::Set(nullptr);
}
