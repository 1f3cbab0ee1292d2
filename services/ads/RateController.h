// Decides when to ask the player to rate the app, remembers the rating (record "RateCtrlSaveDate") and
// opens the store page for a good rating. The win flow asks `IsShowRate` before the score; rate dialogs
// report the stars through `Rate`. A single-instance manager; the record is loaded when it is made and
// saved with each change (a fresh install stores nothing until then). Main thread.
#pragma once

#include "services/ads/RateCtrlSaveDate.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class RateController : public Singleton<RateController> {
  ENGINE_COMPONENT(RateController, "VantorSDK.RateController")

 public:
  static constexpr const char* kSaveKey = "RateCtrlSaveDate";

  RateCtrlSaveDate saveData;

  void Awake() override;

  bool rated() const { return saveData.isRated; }
  void SetIsRated(bool flag);
  void Save();

  // Counts the ask and answers whether the prompt comes now (every "rate_pop"-th ask while not rated and
  // the package may show its own content).
  bool IsShowRate();
  static bool IsRatePass(int stars) { return stars > 3; }
  // Any rating ends the prompts; more than three stars also opens the store page.
  void Rate(int stars);
  void ShowRate();
};

}  // namespace VantorSDK
