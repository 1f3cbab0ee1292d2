// The reward board: one saved record per promoted app of the catalogue, saying whether the player
// installed it and whether its install reward was given, saved under "AdRewardSave". Filled from the
// catalogue once it is on; install states come from the installed-package list. A single-instance
// manager; its fill routine runs on its holder and yields fixed steps. Main thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "services/core/PubSub.h"
#include "services/core/Singleton.h"
#include "services/promo/AdRewardSave.h"

namespace VantorSDK {

class SelfAdIconData;

class AdRewardBoard : public Singleton<AdRewardBoard> {
  ENGINE_COMPONENT(AdRewardBoard, "VantorSDK.AdRewardBoard")

 public:
  static constexpr const char* kSaveKey = "AdRewardSave";

  // Loads the saved list (unreadable text is logged and kept under a backup key, and no list is kept),
  // refreshes install states and listens for icon downloads.
  void Awake() override;
  void OnDestroy() override;

  // Starts the fill routine when the catalogue is on.
  void InitAds();
  engine::Routine FillRoutine();
  void RefreshAllState();
  // Records in state 1 or 2, in list order; empty until both the board and the catalogue are ready.
  std::vector<AdRewardSave> GetAdRewardList() const;
  void OpenMarket(const std::string& appId, const std::string& url);
  // Marks the app's reward as given and saves. True only when a record of the app went to state 3 now:
  // without a list (none saved yet, or the saved one was unreadable), for an unknown app, or for a
  // reward already given, the claim is refused and the caller must not pay it.
  bool SetRewardGot(const std::string& appId);
  void Save();
  void OnAdIconDownload(SelfAdIconData* adIcon);

  bool inited() const { return inited_; }
  // The fill routine is running.
  bool filling() const { return filling_; }
  std::optional<std::vector<AdRewardSave>> adRewardSave;

 private:
  void UpdateInstallStates();
  // From a saved text that could not be read whole: the apps whose reward it shows as given, so the
  // rebuilt list does not offer them again.
  void RememberRewardsGiven(const std::string& text);

  bool inited_ = false;
  bool filling_ = false;
  engine::RoutineId fillRoutine_{};
  PubSub::Callback<SelfAdIconData*> iconListener_;
  std::set<std::string> rewardedBefore_;
};

}  // namespace VantorSDK
