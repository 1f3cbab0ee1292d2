#include "game/progress/DataGameAchievement.h"

#include <array>

#include "engine/scene/Runtime.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/GameSaveData.h"
#include "game/progress/RangeRepair.h"

namespace {
// Without a store the value stays in memory only.
template <class T>
void Store(const char* key, const T& value) {
  if (auto* store = GameSaveData::Instance()) store->Save(key, value);
}

// A quest's amounts go back to its default quest's when out of range: the target and reward to the
// default's, progress to none (it never passes the target).
void RepairQuest(RangeRepair& repair, const std::string& at, DataGameAchievementSave& quest,
                 const DataGameAchievementSave& fallback) {
  repair.Check(at + "targetAmount", quest.targetAmount, 1, RangeRepair::kCountMax, fallback.targetAmount);
  repair.Check(at + "rewardAmount", quest.rewardAmount, 0, RangeRepair::kCountMax, fallback.rewardAmount);
  // This check must come last because its upper limit is the target, which the first check may
  // just have replaced.
  repair.Check(at + "currentAmount", quest.currentAmount, 0, quest.targetAmount, 0);
}

void RepairRanges(RangeRepair& repair, DataGameAchievementSave& quest,
                  const DataGameAchievementSave& fallback) {
  RepairQuest(repair, "", quest, fallback);
}

void RepairRanges(RangeRepair& repair, std::vector<std::vector<DataGameAchievementSave>>& lists,
                  const std::vector<std::vector<DataGameAchievementSave>>& fallback) {
  for (size_t i = 0; i < lists.size(); ++i) {
    for (size_t j = 0; j < lists[i].size(); ++j) {
      // A quest beyond the default lists has no default of its own: the last mode's last one stands in.
      const auto& row = i < fallback.size() ? fallback[i] : fallback.back();
      const auto& base = j < row.size() ? row[j] : row.back();
      const std::string mode = std::to_string(i), quest = std::to_string(j);
      RepairQuest(repair, "[" + mode + "][" + quest + "].", lists[i][j], base);
    }
  }
}

// The type of out selects the matching RepairRanges overload, for one quest or for the nested
// lists. Defaults are built in both branches: as fallbacks for a loaded value, or as the value
// itself. A loaded value is written back only if the repair reports a change.
template <class T, class MakeDefault>
void LoadOrBuild(const char* key, T& out, MakeDefault makeDefault) {
  auto* store = GameSaveData::Instance();
  auto loaded = store ? store->LoadOrSetAside<T>(key) : std::nullopt;
  if (loaded) {
    out = std::move(*loaded);
    RangeRepair repair;
    RepairRanges(repair, out, makeDefault());
    if (repair.Report(key)) Store(key, out);
  } else {
    out = makeDefault();
    Store(key, out);
  }
}
}  // namespace

DataGameAchievementSave DataGameAchievement::DefaultFirstTry() {
  return {"First try", "Enjoy the 1st game time", 1, 1};
}
DataGameAchievementSave DataGameAchievement::DefaultFirstHint() {
  return {"First hint", "use 'Hint' as a first time", 1, 1};
}
DataGameAchievementSave DataGameAchievement::DefaultFirstShuffle() {
  return {"First Shuffle", "use 'Shuffle' as a first time", 1, 1};
}

std::vector<std::vector<DataGameAchievementSave>> DataGameAchievement::DefaultLevelQuests() {
  static constexpr std::array<std::pair<int, int>, 4> kTargetsAndRewards = {
      {{10, 1}, {20, 2}, {40, 3}, {60, 5}}};
  std::vector<std::vector<DataGameAchievementSave>> lists;
  // The lists follow the order of ModeNames, so a mode's position there is its index in dataLevel
  // and the modeId that CheckLevel expects. For each name the pair {20, 2} gives a quest to
  // complete 20 levels for a reward of 2.
  for (const char* name : DataGameProgress::ModeNames()) {
    std::vector<DataGameAchievementSave> quests;
    for (auto [target, reward] : kTargetsAndRewards) {
      const std::string count = std::to_string(target);
      quests.emplace_back(std::string(name) + " " + count, "Complete " + count + " levels in " + name, target,
                          reward);
    }
    lists.push_back(std::move(quests));
  }
  return lists;
}

void DataGameAchievement::Awake() {
  LoadOrBuild(kFirstTryKey, dataFirstTry, DefaultFirstTry);
  LoadOrBuild(kFirstHintKey, dataFirstHint, DefaultFirstHint);
  LoadOrBuild(kFirstShuffleKey, dataFirstShuffle, DefaultFirstShuffle);
  LoadOrBuild(kLevelKey, dataLevel, DefaultLevelQuests);
}

// The pointers refer to this manager's own members, so changes through them reach the next save.
// They stop being valid if dataLevel is replaced or its lists grow.
std::vector<DataGameAchievementSave*> DataGameAchievement::GetAllAchievement() {
  std::vector<DataGameAchievementSave*> all = {&dataFirstTry, &dataFirstHint, &dataFirstShuffle};
  for (auto* quest : GetAllLevelAchievement()) all.push_back(quest);
  return all;
}

std::vector<DataGameAchievementSave*> DataGameAchievement::GetAllLevelAchievement() {
  std::vector<DataGameAchievementSave*> all;
  for (auto& list : dataLevel) {
    for (auto& quest : list) all.push_back(&quest);
  }
  return all;
}

// One pass per state keeps the given order inside each group, with no comparison function needed.
// The input list is left as it was.
std::vector<DataGameAchievementSave*> DataGameAchievement::Sorted(
    const std::vector<DataGameAchievementSave*>& all) {
  std::vector<DataGameAchievementSave*> sorted;
  sorted.reserve(all.size());
  for (auto* q : all) {
    if (q->IsComplete()) sorted.push_back(q);
  }
  for (auto* q : all) {
    if (q->IsInProgress()) sorted.push_back(q);
  }
  for (auto* q : all) {
    if (q->IsClaimed()) sorted.push_back(q);
  }
  return sorted;
}

std::vector<DataGameAchievementSave*> DataGameAchievement::GetSortAchievement() {
  return Sorted(GetAllAchievement());
}

std::vector<DataGameAchievementSave*> DataGameAchievement::GetSquareSortAchievement() {
  return Sorted(GetAllLevelAchievement());
}

std::string DataGameAchievement::GetProgress() {
  auto all = GetAllAchievement();
  int reached = 0;
  // A quest counts as reached once it is no longer in progress, so claiming it does not lower the
  // number.
  for (auto* q : all) reached += !q->IsInProgress();
  return std::to_string(reached) + "/" + std::to_string(all.size());
}

// The pointer must come from one of the getters: SaveAll writes the members, so a flag set on a
// copy would not be stored.
void DataGameAchievement::FinishAchievement(DataGameAchievementSave* achievement) {
  if (!achievement) {
    engine::Log::Error("FinishAchievement: no quest given; nothing changed");
    return;
  }
  achievement->finished = true;
  // A bare pointer does not tell which key its quest belongs to, so all four are written.
  SaveAll();
}

void DataGameAchievement::SaveAll() {
  // The batch has to be opened before the first Store and stay alive until the last one.
  auto batch = engine::RecordStore::Batch();  // the four keys in one commit
  Store(kFirstTryKey, dataFirstTry);
  Store(kFirstHintKey, dataFirstHint);
  Store(kFirstShuffleKey, dataFirstShuffle);
  Store(kLevelKey, dataLevel);
}

void DataGameAchievement::Announce(const DataGameAchievementSave& quest) {
  // With no runtime current, the announcement is dropped, while the caller still stores the
  // progress.
  if (auto* runtime = engine::Runtime::CurrentOrNull()) {
    runtime->messenger().Broadcast(kNewAchievementMessage, quest.title);
  }
}

// Shared by the three single quests. Progress equal to the target means the quest was already
// announced, so the early return prevents a second broadcast and a needless save. The cap keeps
// that equality test reliable: with a target of 1 and times of 2, progress would reach 2 but is
// set back to 1.
void DataGameAchievement::CheckFirst(DataGameAchievementSave& quest, const char* key, int times,
                                     const char* logLine) {
  if (quest.currentAmount == quest.targetAmount) return;
  quest.currentAmount += times;
  if (quest.currentAmount >= quest.targetAmount) {
    quest.currentAmount = quest.targetAmount;
    Announce(quest);
    engine::Log::Info(logLine);
  }
  Store(key, quest);
}

void DataGameAchievement::CheckFirstTry(int times) {
  CheckFirst(dataFirstTry, kFirstTryKey, times, "checkFirstTry");
}
void DataGameAchievement::CheckFirstHint(int times) {
  CheckFirst(dataFirstHint, kFirstHintKey, times, "checkFirstHint");
}
void DataGameAchievement::ChecKFirstShuffle(int times) {
  CheckFirst(dataFirstShuffle, kFirstShuffleKey, times, "shuffle");
}

void DataGameAchievement::CheckLevel(int modeId, int times) {
  engine::Log::Info("modeId:" + std::to_string(modeId) + "::count:" + std::to_string(dataLevel.size()));
  // Negative ids must be caught before the cast below, which would turn -1 into a huge index.
  if (modeId < 0) {
    engine::Log::Error("CheckLevel: mode " + std::to_string(modeId) + " is out of range; nothing changed");
    return;
  }
  if (static_cast<size_t>(modeId) >= dataLevel.size()) return;
  // One report advances every unfinished quest of the mode. At 9 wins, one more completes and
  // announces the 10-level quest, while those for 20, 40 and 60 move on to 10. On the next win the
  // first is skipped and the others reach 11.
  for (auto& quest : dataLevel[modeId]) {
    if (quest.currentAmount == quest.targetAmount) continue;
    quest.currentAmount += times;
    if (quest.currentAmount >= quest.targetAmount) {
      quest.currentAmount = quest.targetAmount;
      Announce(quest);
      engine::Log::Info("checkLevel" + quest.title);
    }
  }
  // All modes share one key, so the nested lists are stored once, after the loop.
  Store(kLevelKey, dataLevel);
}
