/*
 * Turns a stored count of asks and a rated flag into the decision to prompt. Awake loads the
 * record, IsShowRate advances the count, and Rate sets the flag that stops both counting and
 * prompting.
 */
#include "services/ads/RateController.h"

#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/PlatformInfo.h"
#include "services/ads/AdSdk.h"
#include "services/core/GameSaveData.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

void RateController::Awake() {
  GameSaveData* store = GameSaveData::Instance();
  if (!store) return;
  // Without a loaded record the defaults stay: no asks, not rated.
  if (auto saved = store->LoadOrSetAside<RateCtrlSaveDate>(kSaveKey)) saveData = *saved;
}

void RateController::SetIsRated(bool flag) {
  saveData.isRated = flag;
  Save();
}

void RateController::Save() {
  if (GameSaveData* store = GameSaveData::Instance()) store->Save(kSaveKey, saveData);
}

bool RateController::IsShowRate() {
  AdSdk* sdk = AdSdk::Instance();
  if (!sdk || !sdk->IsShowSelfAd() || saveData.isRated) {
    VantorUtils::Log("RateController not allow to rate or already rated!");
    return false;
  }
  // Refused asks return above, so they do not bring the next prompt closer.
  saveData.askedRateTime += 1;
  Save();
  int n = sdk->GetRatePopTimes();
  // With n = 3 the asks 3, 6 and 9 prompt. Testing n > 0 first also prevents a division by zero.
  bool show = n > 0 && saveData.askedRateTime % n == 0;
  VantorUtils::Log(std::string("RateController IsShowRate show = ") + (show ? "True" : "False") +
                   ", saveData.askedRateTime = " + std::to_string(saveData.askedRateTime) +
                   ", rate_pop: " + std::to_string(n));
  return show;
}

void RateController::Rate(int stars) {
  // The same limit as in IsRatePass; change both together.
  if (stars > 3) ShowRate();
  engine::Log::Info("RateController Rate star = " + std::to_string(stars));
  saveData.isRated = true;
  Save();
}

void RateController::ShowRate() {
  engine::LinkOpener::Open("market://details?id=" + engine::PlatformInfo::ApplicationId());
}

}  // namespace VantorSDK
