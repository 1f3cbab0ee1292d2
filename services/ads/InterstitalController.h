// The interstitial moment after each win: counts the request, lets the mediation core's pacing decide,
// covers the screen with the "Prefabs/UILoadingAds" overlay for the configured loading time, then asks
// for the ad; the moment ends when the ad closes, on any cancel message, when the app returns from the
// background, or at the latest by the 5-second guard (a scheduler routine tagged "cancel_ads"). A delayed
// ask whose moment has already ended does nothing, so no ad opens in the middle of the next game. A
// single-instance manager; its routines run on the runtime's scheduler. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "services/ads/UIDialog.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class InterstitalController : public Singleton<InterstitalController> {
  ENGINE_COMPONENT(InterstitalController, "VantorSDK.InterstitalController")

 public:
  static constexpr const char* kOverlayTemplate = "Prefabs/UILoadingAds";
  static constexpr const char* kGuardTag = "cancel_ads";
  static constexpr double kGuardSeconds = 5.0;

  // Once per run: makes the overlay under parent and listens for ad events and cancels.
  void Init(engine::Node* parent);
  // The interstitial moment; start it on the scheduler. Calls cb (when given) once the moment is over.
  engine::Routine WaitForInterstitial(std::function<void()> cb);
  // The request routine, started by WaitForInterstitial.
  engine::Routine ShowInterstitial();
  static engine::Routine DoWaitFor(float seconds, std::function<void()> callable);

  void OnApplicationPause(bool paused) override;

  int32_t times = 0;
  engine::Ref<UIDialog> uiLoadingAds;
  bool isWaitingForAd = false;
  bool isInited = false;
  static inline bool isFinished = false;

  // Moments that have ended in this run; a delayed ask compares it with the count it started with.
  uint64_t endedMoments() const { return endedMoments_; }

 private:
  void EndMoment();
  void CloseOverlay();

  uint64_t endedMoments_ = 0;
};

}  // namespace VantorSDK
