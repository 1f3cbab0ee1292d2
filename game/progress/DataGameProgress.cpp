#include "game/progress/DataGameProgress.h"

#include <algorithm>

#include "game/progress/GameSaveData.h"
#include "game/progress/RangeRepair.h"

namespace {
// Modes 1..3 are open, 4 and 5 open by the first-five rule, 6..20 open at 150, 200, ... 850 stars.
int Threshold(int modeIndex) {
  // Index 5 gives 50 * 3 = 150 and index 19 gives 50 * 17 = 850. Indexes 3 and 4 give 50 and 100,
  // stored in their modes although OpenFiveGameMode opens these without counting stars.
  return modeIndex < 3 ? 0 : 50 * (modeIndex - 2);
}

// The mode's default id, found by its name (the key of every look-up); 0 for a name of no default mode.
int DefaultId(const std::string& name) {
  const auto& names = DataGameProgress::ModeNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}
}  // namespace

// Saved records are matched by these strings, and default ids follow their positions. After a
// rename the stored mode would no longer be found, and RestoreMissingModes would insert a new one
// without its progress.
const std::array<const char*, DataGameProgress::kModeCount>& DataGameProgress::ModeNames() {
  static const std::array<const char*, kModeCount> names = {
      "Adorable", "Beautiful",  "Cute",    "Delightful", "Elegant",   "Fashionable", "Gorgeous",
      "Harmonic", "Immaculate", "Joyful",  "Kind",       "Lovely",    "Mysterious",  "Nimble",
      "Oceanic",  "Pretty",     "Queenly", "Romantic",   "Splendent", "Titanic"};
  return names;
}

std::vector<DataGameModeSave> DataGameProgress::DefaultModes() {
  std::vector<DataGameModeSave> modes;
  modes.reserve(kModeCount);
  for (int i = 0; i < kModeCount; ++i) {
    modes.emplace_back(i + 1, ModeNames()[i], Threshold(i), i >= 3, kLevelsPerMode);
  }
  return modes;
}

void DataGameProgress::Awake() {
  auto* store = GameSaveData::Instance();
  auto loaded = store ? store->LoadOrSetAside<std::vector<DataGameModeSave>>(kSaveKey) : std::nullopt;
  // A list that loads but is empty also comes here, and RestoreMissingModes then supplies all
  // twenty modes. The repair runs first because the restoring step places modes by comparing
  // stored ids.
  if (loaded) {
    normalDataGameModeSave = std::move(*loaded);
    RepairRanges();
    RestoreMissingModes();
  } else {
    normalDataGameModeSave = DefaultModes();
    Save();
  }
  // The map must exist before CheckGameModeLock walks it, and OpenAllLevels cuts surplus levels
  // before that pass counts the finished ones.
  CreateGameModeDic();
  OpenFiveGameMode();
  OpenAllLevels();
  CheckGameModeLock();
}

// Numbers a screen or the level data would index with are put back to their defaults when out of range
// (an edited or damaged file); the passes that follow save the list.
void DataGameProgress::RepairRanges() {
  RangeRepair repair;
  for (size_t i = 0; i < normalDataGameModeSave.size(); ++i) {
    DataGameModeSave& mode = normalDataGameModeSave[i];
    const std::string index = std::to_string(i);
    const std::string at = "[" + index + "].";
    const int byName = DefaultId(mode.gameModeName);
    repair.Check(at + "id", mode.id, 1, kModeCount,
                 byName ? byName : std::min(static_cast<int>(i) + 1, kModeCount));
    repair.Check(at + "gameToUnLock", mode.gameToUnLock, 0, kModeCount * kLevelsPerMode,
                 Threshold(mode.id - 1));
    repair.Check(at + "levelNum", mode.levelNum, 1, kLevelsPerMode, kLevelsPerMode);
    // Levels past the sixtieth are cut by OpenAllLevels.
    const size_t kept = std::min(mode.levels.size(), static_cast<size_t>(kLevelsPerMode));
    for (size_t k = 0; k < kept; ++k) {
      DataGameLevelSave& level = mode.levels[k];
      const std::string levelAt = at + "levels[" + std::to_string(k) + "].";
      repair.Check(levelAt + "id", level.id, 1, kLevelsPerMode, static_cast<int>(k) + 1);
      repair.Check(levelAt + "levelState", level.levelState,
                   k == 0 ? Define::LevelState::unLock : Define::LevelState::isLock);
    }
  }
  repair.Report(kSaveKey);
}

// A stored list that lacks some of the twenty modes would leave them unplayable for good; the missing
// ones come back from the defaults, each in its place by id, so the first five of the list stay modes 1
// to 5 (the passes that follow save the list).
void DataGameProgress::RestoreMissingModes() {
  int restored = 0;
  for (auto& mode : DefaultModes()) {
    if (GetGameModeData(mode.gameModeName)) continue;
    // The first stored mode with a higher id marks the place: if mode 3 is missing, it goes in
    // before mode 4. With none higher it is appended.
    auto place = std::find_if(normalDataGameModeSave.begin(), normalDataGameModeSave.end(),
                              [&](const DataGameModeSave& stored) { return stored.id > mode.id; });
    normalDataGameModeSave.insert(place, std::move(mode));
    ++restored;
  }
  if (restored > 0) {
    engine::Log::Warning(std::string("record '") + kSaveKey + "' lacked " + std::to_string(restored) +
                         " mode(s); restored them from the defaults");
  }
}

void DataGameProgress::Save() {
  if (auto* store = GameSaveData::Instance()) store->Save(kSaveKey, normalDataGameModeSave);
}

// The pointers lead into the vector itself, so changes through them reach the record but are not
// written until some method saves. Growing or replacing the vector invalidates them.
std::vector<DataGameModeSave*> DataGameProgress::GetAllDataGameModeList() {
  std::vector<DataGameModeSave*> list;
  list.reserve(normalDataGameModeSave.size());
  for (auto& mode : normalDataGameModeSave) list.push_back(&mode);
  return list;
}

DataGameModeSave* DataGameProgress::GetGameModeData(const std::string& modename) {
  for (auto& mode : normalDataGameModeSave) {
    if (mode.gameModeName == modename) return &mode;
  }
  return nullptr;
}

// Levels are found by position, not by their stored id: level 1 is element 0.
DataGameLevelSave* DataGameProgress::GetGameLevelData(const std::string& modename, int levelid) {
  DataGameModeSave* mode = GetGameModeData(modename);
  if (!mode || levelid < 1 || static_cast<size_t>(levelid) > mode->levels.size()) return nullptr;
  return &mode->levels[levelid - 1];
}

void DataGameProgress::OpenGameMode(const std::string& modename) {
  if (DataGameModeSave* mode = GetGameModeData(modename); mode && mode->isLock) mode->isLock = false;
  Save();
}

void DataGameProgress::SetGameModeLevelState(const std::string& modename, int levelid,
                                             Define::LevelState state) {
  DataGameModeSave* mode = GetGameModeData(modename);
  if (!mode) return;
  if (levelid < 1 || static_cast<size_t>(levelid) > mode->levels.size()) {
    engine::Log::Error("SetGameModeLevelState: level " + std::to_string(levelid) + " is outside 1.." +
                       std::to_string(mode->levels.size()) + " of mode '" + modename + "'; nothing changed");
    return;
  }
  mode->levels[levelid - 1].levelState = state;
  Save();
}

void DataGameProgress::OpenNextLevel(const std::string& modename, int levelid) {
  DataGameModeSave* mode = GetGameModeData(modename);
  if (!mode) return;
  if (levelid < 1) {
    engine::Log::Error("OpenNextLevel: level " + std::to_string(levelid) + " of mode '" + modename +
                       "' is out of range; nothing changed");
    return;
  }
  if (mode->levels.size() < static_cast<size_t>(levelid) + 1) return;  // the last level has no next
  // Level n sits at index n - 1, so index levelid is the following level: after level 7 comes
  // element 7, level 8.
  DataGameLevelSave& next = mode->levels[levelid];
  if (next.levelState == Define::LevelState::isLock) next.levelState = Define::LevelState::unLock;
  Save();
}

// Built from the default table, not from the stored gameToUnLock values, and begins with mode 6 at
// 150 stars.
void DataGameProgress::CreateGameModeDic() {
  gameModeDic.clear();
  for (int i = 5; i < kModeCount; ++i) gameModeDic.emplace_back(Threshold(i), ModeNames()[i]);
}

void DataGameProgress::OpenFiveGameMode() {
  for (size_t i = 0; i < normalDataGameModeSave.size() && i < 5; ++i) {
    normalDataGameModeSave[i].isLock = false;
  }
  Save();
}

void DataGameProgress::OpenAllLevels() {
  for (auto& mode : normalDataGameModeSave) {
    if (mode.levels.size() > static_cast<size_t>(kLevelsPerMode)) mode.levels.resize(kLevelsPerMode);
    for (auto& level : mode.levels) {
      if (level.levelState == Define::LevelState::isLock) level.levelState = Define::LevelState::unLock;
    }
  }
  Save();
}

void DataGameProgress::CheckGameModeLock() {
  const int stars = CountFinishedLevels();
  // With 210 stars the entries for 150 and 200 open Fashionable and Gorgeous. No mode is locked
  // again if the count is lower.
  for (const auto& [threshold, name] : gameModeDic) {
    if (stars < threshold) continue;
    // Through the instance, which during creation is this object under construction.
    DataGameProgress* self = Instance();
    (self ? self : this)->OpenGameMode(name);
  }
}

std::optional<std::string> DataGameProgress::GameModeUnlockedAt(int stars) const {
  // Equality, not at least: 200 stars name Gorgeous, 201 name nothing, so a mode is reported only
  // at its exact count.
  for (const auto& [threshold, name] : gameModeDic) {
    if (threshold == stars) return name;
  }
  return std::nullopt;
}

int DataGameProgress::CountFinishedLevels() const {
  int stars = 0;
  for (const auto& mode : normalDataGameModeSave) {
    for (const auto& level : mode.levels) stars += level.levelState == Define::LevelState::isFinish;
  }
  return stars;
}
