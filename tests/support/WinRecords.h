// The records a win changes, read back from a store file (what survived a kill): finished levels per
// mode, the level quests, "First try", the games won and the hint stock, with the checks that say whether
// they agree with each other. Used by the win booking tests and the kill test. Test code.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataGameUserSave.h"
#include "game/progress/DataStatistics.h"
#include "tests/support/StoreFile.h"

namespace testing_support {

struct WinRecords {
  std::vector<int> finished;                  // finished levels of each mode, in mode order
  std::vector<std::vector<int>> levelQuests;  // currentAmount of each mode's four level quests
  int firstTry = 0;
  int winTimes = 0;
  int hints = 0;
  int tenthsFinished = 0;  // finished levels whose number is a multiple of ten: each gave one hint

  bool operator==(const WinRecords&) const = default;

  // Absent when one of the records is missing or unreadable.
  static std::optional<WinRecords> Read(const StoreFile& file) {
    auto modes = file.Record<std::vector<DataGameModeSave>>(DataGameProgress::kSaveKey);
    auto quests =
        file.Record<std::vector<std::vector<DataGameAchievementSave>>>(DataGameAchievement::kLevelKey);
    auto firstTry = file.Record<DataGameAchievementSave>(DataGameAchievement::kFirstTryKey);
    auto stats = file.Record<DataStatistics::DataStatisticsSave>(DataStatistics::kSaveKey);
    auto user = file.Record<DataGameUserSave>(DataGameUser::kSaveKey);
    if (!modes || !quests || !firstTry || !stats || !user) return std::nullopt;
    WinRecords r;
    for (const auto& mode : *modes) {
      int n = 0;
      for (const auto& level : mode.levels) {
        if (level.levelState != Define::LevelState::isFinish) continue;
        ++n;
        if (level.id % 10 == 0) ++r.tenthsFinished;
      }
      r.finished.push_back(n);
    }
    for (const auto& list : *quests) {
      std::vector<int> amounts;
      for (const auto& quest : list) amounts.push_back(quest.currentAmount);
      r.levelQuests.push_back(amounts);
    }
    r.firstTry = firstTry->currentAmount;
    r.winTimes = stats->wintimes;
    r.hints = user->Hints;
    return r;
  }

  int TotalFinished() const {
    int total = 0;
    for (int n : finished) total += n;
    return total;
  }

  // What disagrees when every level was won once and only through the win flow (no replays, no hints
  // used) since `base`: empty when the records agree. A quest never runs ahead of (or behind) the
  // levels won, and every tenth first win's hint is in the stock.
  std::string Disagreement(const WinRecords& base) const {
    static constexpr int kTargets[] = {10, 20, 40, 60};
    std::string out;
    for (size_t m = 0; m < finished.size() && m < levelQuests.size(); ++m) {
      for (size_t q = 0; q < levelQuests[m].size() && q < 4; ++q) {
        const int want = std::min(kTargets[q], finished[m]);
        if (levelQuests[m][q] != want) {
          out += "mode " + std::to_string(m + 1) + " quest " + std::to_string(kTargets[q]) + " stands at " +
                 std::to_string(levelQuests[m][q]) + " with " + std::to_string(finished[m]) + " levels won; ";
        }
      }
    }
    const int wonSince = TotalFinished() - base.TotalFinished();
    if (winTimes - base.winTimes != wonSince) {
      out += "games won rose by " + std::to_string(winTimes - base.winTimes) + " for " +
             std::to_string(wonSince) + " levels won; ";
    }
    if (firstTry != (TotalFinished() > 0 ? 1 : 0))
      out += "First try stands at " + std::to_string(firstTry) + "; ";
    const int giftsSince = tenthsFinished - base.tenthsFinished;
    if (hints - base.hints != giftsSince) {
      out += "the hint stock rose by " + std::to_string(hints - base.hints) + " for " +
             std::to_string(giftsSince) + " tenth levels won; ";
    }
    return out;
  }
};

}  // namespace testing_support
