#include "services/ads/InterstitalController.h"

#include <charconv>

#include "engine/platform/FloatChars.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "services/ads/AdBase.h"
#include "services/ads/AdSdk.h"
#include "services/core/PubSub.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {
namespace {

engine::Scheduler& TheScheduler() {
  return engine::Runtime::Current().scheduler();
}

std::string FloatText(float value) {
  char buffer[32];
  auto written = engine::FloatToChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

// Ends a stuck request through the cancel message, so it takes the same path in the listener as
// any other cancel.
engine::Routine Guard() {
  co_await engine::Seconds(InterstitalController::kGuardSeconds);
  SafeBroadcast(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT);
}

engine::Routine DelayedAsk(engine::Ref<InterstitalController> self, float duration, int times,
                           uint64_t ended) {
  co_await engine::Seconds(duration);
  if (!self) co_return;
  // With a loading time of 6 s and a count of 4 at the start, the guard ends the moment at 5 s,
  // the count becomes 5, and the ask is dropped.
  if (self->endedMoments() != ended) {
    VantorUtils::Log("show smart interstitial skipped: its moment has ended");
    co_return;
  }
  VantorUtils::Log("show smart interstitial");
  if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowSmartInterstitial(times);
}

}  // namespace

void InterstitalController::Init(engine::Node* parent) {
  // A second pass would add the listeners again, and one closed ad would then count as two ended
  // moments.
  if (isInited) return;
  isWaitingForAd = true;
  isInited = true;
  isFinished = false;
  if (!uiLoadingAds) {
    UIDialog::RegisterComponents();
    if (engine::Node* node = engine::Template::Instantiate(kOverlayTemplate, parent)) {
      uiLoadingAds = node->GetComponent<UIDialog>();
    }
  }
  engine::Ref<InterstitalController> self(this);
  PubSub::AddListener<AdBase*, AdBase::AdEvent>(AdSdk::MESSAGE_ADSDK_EVENT,
                                                [self](AdBase*, AdBase::AdEvent event) {
                                                  if (!self) return;
                                                  if (event == AdBase::ad_closed) {
                                                    VantorUtils::Log("AdSdk AdEvent ad_closed");
                                                    self->CloseOverlay();
                                                    self->isWaitingForAd = false;
                                                    self->EndMoment();
                                                  } else if (event == AdBase::ad_will_open) {
                                                    VantorUtils::Log("AdSdk AdEvent ad_will_open");
                                                  }
                                                });
  PubSub::AddListener(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT, [self] {
    if (!self) return;
    self->CloseOverlay();
    self->isWaitingForAd = false;
    self->EndMoment();
  });
}

// The flag releases WaitForInterstitial; the count makes a delayed ask from this moment stale. The
// flag alone would not do, because the next request sets it back to false.
void InterstitalController::EndMoment() {
  isFinished = true;
  ++endedMoments_;
}

void InterstitalController::CloseOverlay() {
  if (uiLoadingAds) uiLoadingAds->Close();
}

engine::Routine InterstitalController::WaitForInterstitial(std::function<void()> cb) {
  engine::Ref<InterstitalController> self(this);
  VantorUtils::Log("start interstitial");
  TheScheduler().Run(ShowInterstitial());
  while (true) {
    if (!self) co_return;
    if (isFinished) {
      self->CloseOverlay();
      if (cb) cb();
      co_return;
    }
    // The callback may thus come about a tenth of a second after the moment has ended.
    co_await engine::Seconds(0.1);
  }
}

engine::Routine InterstitalController::ShowInterstitial() {
  engine::Ref<InterstitalController> self(this);
  VantorUtils::Log("request interstitial");
  isFinished = false;
  isWaitingForAd = true;
  AdSdk* sdk = AdSdk::Instance();
  float duration = sdk ? sdk->GetAdLoadingDuration() : 1.0f;
  // Counted before the pacing is asked, so refused requests also move the number that
  // CanShowInterstitial gets.
  times += 1;
  VantorUtils::Log("request interstitial times " + std::to_string(times));
  if (!sdk || !sdk->CanShowInterstitial(times)) {
    // A refusal ends through the cancel message too; neither overlay nor guard has been started
    // for it.
    SafeBroadcast(AdSdk::MESSAGE_ADSDK_CANCEL_EVENT);
    co_await engine::NextFrame();
  } else {
    VantorUtils::Log("show interstitial duration " + FloatText(duration));
    if (uiLoadingAds) uiLoadingAds->Show();
    // A loading time of zero or less asks for the ad at once.
    if (duration > 0) {
      TheScheduler().Run(DelayedAsk(self, duration, times, endedMoments_));
    } else {
      sdk->ShowSmartInterstitial(times);
    }
    // The guard's time includes the loading time: after 1 s of loading about 4 s are left.
    TheScheduler().Run(Guard(), kGuardTag);
    while (self && self->isWaitingForAd) co_await engine::NextFrame();
  }
  if (!self) co_return;
  // The end of the request; a cancel may already have counted this moment as ended.
  if (!isFinished) EndMoment();
  isFinished = true;
  // A guard left running would cancel the next request if that began within its 5 seconds.
  TheScheduler().KillByTag(kGuardTag);
}

engine::Routine InterstitalController::DoWaitFor(float seconds, std::function<void()> callable) {
  co_await engine::Seconds(seconds);
  if (callable) callable();
}

void InterstitalController::OnApplicationPause(bool paused) {
  // Dropping the flag is enough: ShowInterstitial leaves its wait on a following frame and ends
  // the moment itself.
  if (!paused) isWaitingForAd = false;
}

}  // namespace VantorSDK
