/*
 * Turns per-frame looks at the ad screens into run totals. Watch sets the sources, then each Look
 * compares what is up now with the previous look, so an ad counts once, when it appears. Opened
 * and OnReward share two counters that tie rewards to videos, so a video must be seen by Look
 * before its reward is reported.
 */
#include "tools/autoplay/AdTally.h"

#include <algorithm>

#include "engine/adnet/AdScreens.h"
#include "engine/adnet/AdSimulator.h"
#include "services/ads/InterstitalController.h"

namespace tools::autoplay {

int AdFigures::Shown(const std::string& format) const {
  auto it = shown.find(format);
  if (it == shown.end()) return 0;
  int n = 0;
  for (const auto& [provider, count] : it->second) n += count;
  return n;
}

// Restarts only the frame-to-frame state; the figures and the reward counters carry on.
void AdTally::Watch(engine::adnet::AdSimulator* sim, engine::Node* adCanvas) {
  sim_ = sim;
  adCanvas_ = adCanvas;
  adUp_ = false;
  inMoment_ = false;
  lastLook_ = -1;
  lastTimes_ = 0;
}

void AdTally::Opened(const std::string& format, const std::string& provider, double now) {
  ++figures_.shown[format][provider];
  if (format == "rewarded") {
    ++videosSinceReward_;
    rewardsSinceVideo_ = 0;
  }
  adUp_ = true;
  adSince_ = now;
}

void AdTally::Look(double now) {
  const engine::adnet::FullScreenAd* ad = sim_ ? sim_->screens().current() : nullptr;
  engine::Node* canvas = adCanvas_.get();
  engine::Node* promo = canvas ? canvas->Find("UIAdsWindow") : nullptr;
  const bool promoUp = promo && promo->activeInHierarchy();
  const bool up = ad || promoUp;
  if (up && !adUp_)
    Opened(ad ? (ad->rewarded ? "rewarded" : "interstitial") : "interstitial", ad ? ad->network : "own", now);
  // Runs before the flag drops, so the look that finds the ad gone still counts: opened at 10,
  // gone at 12.5, gives 2.5.
  if (adUp_) figures_.longestAd = std::max(figures_.longestAd, now - adSince_);
  if (!up) adUp_ = false;

  // The moment after a win (each one counts a request): the game waits behind the loading overlay
  // until an ad opens or the moment ends; the time with an ad up is the ad's own, not a wait.
  const VantorSDK::InterstitalController* flow = VantorSDK::InterstitalController::Instance();
  if (flow && flow->times > lastTimes_) {
    figures_.moments += flow->times - lastTimes_;
    inMoment_ = true;
    momentWait_ = 0;
  }
  if (flow) lastTimes_ = flow->times;
  // Checked before time is added, so a moment that began and finished between two looks is counted
  // but adds no wait.
  if (inMoment_ && VantorSDK::InterstitalController::isFinished) inMoment_ = false;
  if (inMoment_ && !up && lastLook_ >= 0) momentWait_ += now - lastLook_;
  if (inMoment_) figures_.longestWait = std::max(figures_.longestWait, momentWait_);
  lastLook_ = now;
}

void AdTally::OnReward() {
  ++figures_.rewards;
  // After one video, the first reward clears this counter and a second one lands in doubleRewards.
  if (videosSinceReward_ == 0) {
    if (rewardsSinceVideo_ > 0)
      ++figures_.doubleRewards;
    else
      ++figures_.rewardsWithoutAd;
  }
  ++rewardsSinceVideo_;
  videosSinceReward_ = 0;
}

}  // namespace tools::autoplay
