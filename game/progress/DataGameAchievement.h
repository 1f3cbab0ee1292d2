// The owner of the 83 quests: three "first" quests and four level quests per mode, each kept under its
// key. Counts progress when the game reports a win, hint or shuffle, announces each newly completed quest
// as "NEW_ACHIEVEMENT" (with its title) on the messenger, and marks quests claimed. A single-instance
// manager; a changed key is saved at once. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Singleton.h"
#include "game/progress/DataGameAchievementSave.h"

class DataGameAchievement : public engine::Singleton<DataGameAchievement> {
  ENGINE_COMPONENT(DataGameAchievement, "DataGameAchievement")

 public:
  static constexpr const char* kFirstTryKey = "dataFirstTryName";
  static constexpr const char* kFirstHintKey = "dataFirstHintName";
  static constexpr const char* kFirstShuffleKey = "dataFirstShuffle";
  static constexpr const char* kLevelKey = "dataLevelName";
  static constexpr const char* kNewAchievementMessage = "NEW_ACHIEVEMENT";

  DataGameAchievementSave dataFirstTry;
  DataGameAchievementSave dataFirstHint;
  DataGameAchievementSave dataFirstShuffle;
  // List i holds the quests of the mode with id i + 1: finish 10, 20, 40, 60 of its levels.
  std::vector<std::vector<DataGameAchievementSave>> dataLevel;

  void Awake() override;

  // The records themselves: first try, first hint, first shuffle, then the level quests in mode order.
  std::vector<DataGameAchievementSave*> GetAllAchievement();
  std::vector<DataGameAchievementSave*> GetAllLevelAchievement();
  // Complete ones first, then those in progress, then claimed ones; list order within each group.
  std::vector<DataGameAchievementSave*> GetSortAchievement();
  std::vector<DataGameAchievementSave*> GetSquareSortAchievement();
  // "<complete or claimed>/<all>", e.g. "0/83".
  std::string GetProgress();
  void FinishAchievement(DataGameAchievementSave* achievement);

  void CheckFirstTry(int times);
  void CheckFirstHint(int times);
  void ChecKFirstShuffle(int times);
  // modeId counts modes from 0.
  void CheckLevel(int modeId, int times);

  static DataGameAchievementSave DefaultFirstTry();
  static DataGameAchievementSave DefaultFirstHint();
  static DataGameAchievementSave DefaultFirstShuffle();
  static std::vector<std::vector<DataGameAchievementSave>> DefaultLevelQuests();

 private:
  void CheckFirst(DataGameAchievementSave& quest, const char* key, int times, const char* logLine);
  void SaveAll();
  static void Announce(const DataGameAchievementSave& quest);
  static std::vector<DataGameAchievementSave*> Sorted(const std::vector<DataGameAchievementSave*>& all);
};
