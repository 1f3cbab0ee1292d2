// The owner of every mode's and level's saved state ("NormalDataGameModeSaveName"): builds the twenty
// modes on the first run, applies the unlock passes at every start, and answers the screens and the
// win flow. A single-instance manager; records are saved whole after every change. Main thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Singleton.h"
#include "game/progress/DataGameModeSave.h"

class DataGameProgress : public engine::Singleton<DataGameProgress> {
  ENGINE_COMPONENT(DataGameProgress, "DataGameProgress")

 public:
  static constexpr const char* kSaveKey = "NormalDataGameModeSaveName";
  static constexpr int kModeCount = 20;
  static constexpr int kLevelsPerMode = 60;
  // The mode names in mode order (mode id = position + 1).
  static const std::array<const char*, kModeCount>& ModeNames();

  std::vector<DataGameModeSave> normalDataGameModeSave;
  // Star threshold -> mode name, in insertion order; rebuilt at every start, never saved.
  std::vector<std::pair<int, std::string>> gameModeDic;

  void Awake() override;

  // A new list of the records themselves, in mode order.
  std::vector<DataGameModeSave*> GetAllDataGameModeList();
  DataGameModeSave* GetGameModeData(const std::string& modename);
  // Null when the mode is unknown or has fewer than levelid levels (or levelid < 1).
  DataGameLevelSave* GetGameLevelData(const std::string& modename, int levelid);

  void OpenGameMode(const std::string& modename);
  void SetGameModeLevelState(const std::string& modename, int levelid, Define::LevelState state);
  void OpenNextLevel(const std::string& modename, int levelid);

  // The start-up passes, in the order Awake runs them.
  void CreateGameModeDic();
  void OpenFiveGameMode();
  void OpenAllLevels();
  void CheckGameModeLock();

  const std::vector<std::pair<int, std::string>>& GetGameModeDic() const { return gameModeDic; }
  // The mode the unlock map names for exactly this star count, if any (the win flow's banner).
  std::optional<std::string> GameModeUnlockedAt(int stars) const;
  // Finished levels over all modes.
  int CountFinishedLevels() const;

  static std::vector<DataGameModeSave> DefaultModes();

 private:
  void Save();
  void RepairRanges();
  void RestoreMissingModes();
};
