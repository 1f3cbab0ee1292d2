// One quest as saved: title, description, progress towards its target, the hints it rewards and whether
// the reward has been collected. Owned by DataGameAchievement. Plain data.
#pragma once

#include <string>

#include "engine/store/JsonRecord.h"

struct DataGameAchievementSave {
  std::string title;
  std::string desc;
  int currentAmount = 0;
  int targetAmount = 0;
  int rewardAmount = 0;
  bool finished = false;  // claimed

  DataGameAchievementSave() = default;
  DataGameAchievementSave(std::string titleStr, std::string descStr, int target, int reward)
      : title(std::move(titleStr)), desc(std::move(descStr)), targetAmount(target), rewardAmount(reward) {}

  bool IsClaimed() const { return finished; }
  bool IsComplete() const { return !finished && currentAmount >= targetAmount; }
  bool IsInProgress() const { return !finished && currentAmount < targetAmount; }

  JSON_RECORD(DataGameAchievementSave, title, desc, currentAmount, targetAmount, rewardAmount, finished)
};
