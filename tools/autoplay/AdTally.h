// Counts what the ads did in an autoplay run with the services server: full-screen ads shown by format
// and provider (the simulated networks' and our own promotion), rewards paid, cancels, and the longest
// stretches the game waited on an ad or kept one on screen. Owned by AutoPlayer, looked at once a frame
// on the main thread; its figures go into the run's report.
#pragma once

#include <map>
#include <string>

#include "engine/scene/Node.h"

namespace engine::adnet {
class AdSimulator;
}

namespace tools::autoplay {

struct AdFigures {
  // "interstitial" or "rewarded" -> provider -> ads that came on screen.
  std::map<std::string, std::map<std::string, int>> shown;
  int rewards = 0;           // rewards the game paid (booked as the video gift opens; counted at its OK)
  int doubleRewards = 0;     // rewards paid beyond one for a single video
  int rewardsWithoutAd = 0;  // rewards paid with no video shown since the last one
  int cancels = 0;           // the mediation's cancel message: an ad asked for and none shown
  int videosAsked = 0;       // the empty hint button's video offer accepted
  int videosUnpaid = 0;      // ... that paid nothing (no video, or closed before its end)
  int hintsEmptied = 0;      // hints taken from the stock so the hint button offers its video
  int moments = 0;           // interstitial moments after a win
  int settled = 0;           // starts at which the gate and the ads' settings had answered in time
  double settleSeconds = 0;  // the longest real time a start waited for them
  double longestWait = 0;    // simulated seconds a moment kept the game waiting with no ad up
  double longestAd = 0;      // simulated seconds one full-screen ad stayed up
  int Shown(const std::string& format) const;
};

class AdTally {
 public:
  // `sim`: the simulated networks of the run (may be null); `adCanvas`: the services' overlay root.
  void Watch(engine::adnet::AdSimulator* sim, engine::Node* adCanvas);
  // Once a frame, at simulated time `now`.
  void Look(double now);
  // The mediation's cancel message, and a reward the game paid.
  void OnCancel() { ++figures_.cancels; }
  void OnReward();

  const AdFigures& figures() const { return figures_; }
  AdFigures& figures() { return figures_; }

 private:
  void Opened(const std::string& format, const std::string& provider, double now);

  engine::adnet::AdSimulator* sim_ = nullptr;
  engine::Ref<engine::Node> adCanvas_;
  AdFigures figures_;
  bool adUp_ = false;
  double adSince_ = 0;
  bool inMoment_ = false;
  double momentWait_ = 0;
  double lastLook_ = -1;
  int lastTimes_ = 0;
  int rewardsSinceVideo_ = 0;
  int videosSinceReward_ = 0;
};

}  // namespace tools::autoplay
