#include "engine/adnet/SimOrvex.h"

#include <algorithm>
#include <cctype>

#include "engine/adnet/AdScreens.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/audio/Audio.h"

namespace engine::adnet {

bool SimOrvex::IsSupported() const {
  return sim_.settings().network(SimOrvex::kName).supported;
}

// Ignores case: "My_REWARD_1" becomes "my_reward_1" and counts as rewarded, while an empty id
// counts as an interstitial.
bool SimOrvex::IsRewardedUnit(const std::string& unitId) {
  std::string lower(unitId);
  // The unsigned parameter matters: std::tolower is undefined for negative char values, which
  // non-ASCII bytes can give.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("reward") != std::string::npos;
}

const FormatBehaviour& SimOrvex::BehaviourOf(const std::string& unitId) const {
  return IsRewardedUnit(unitId) ? sim_.settings().network(SimOrvex::kName).rewarded
                                : sim_.settings().network(SimOrvex::kName).interstitial;
}

void SimOrvex::Initialize(const std::string& gameId, bool testMode, InitListener* listener) {
  if (initialized_ || initializing_) return;
  const auto& net = sim_.settings().network(SimOrvex::kName);
  gameId_ = gameId;
  testMode_ = testMode;
  const bool ok = IsSupported() && !gameId.empty() && !sim_.Chance(net.initFailureRate);
  const InitError error = gameId.empty() ? InitError::invalid_argument : InitError::internal_error;
  const std::string why = !IsSupported()   ? "Platform not supported."
                          : gameId.empty() ? "Game id is empty."
                                           : "Initialization failed.";
  initializing_ = ok;
  sim_.Post(sim_.Latency(net.initLatencyMin, net.initLatencyMax), token_, [this, ok, error, why, listener] {
    initializing_ = false;
    initialized_ = ok;
    if (!listener) return;
    if (ok) {
      listener->OnInitializationComplete();
    } else {
      listener->OnInitializationFailed(error, why);
    }
  });
}

void SimOrvex::Load(const std::string& unitId, LoadListener* listener) {
  sim_.RecordLoad({SimOrvex::kName, IsRewardedUnit(unitId) ? "rewarded" : "interstitial", unitId, {}});
  const FormatBehaviour& f = BehaviourOf(unitId);
  Unit& unit = units_[unitId];
  const uint64_t generation = ++unit.generation;
  LoadError error = LoadError::no_fill;
  std::string why;
  bool fill = false;
  if (!initialized_) {
    error = LoadError::initialize_failed;
    why = "The network is not initialized.";
  } else if (unitId.empty()) {
    error = LoadError::invalid_argument;
    why = "Unit id is empty.";
  } else {
    fill = sim_.Chance(f.fillRate);
    why = sim_.Pick(f.failureTexts);
  }
  sim_.Post(sim_.Latency(f.latencyMin, f.latencyMax), token_,
            [this, unitId, generation, fill, error, why, listener] {
              Unit& u = units_[unitId];
              if (u.generation != generation) return;
              u.loaded = fill;
              if (!listener) return;
              if (fill) {
                listener->OnUnitLoaded(unitId);
              } else {
                listener->OnUnitFailedToLoad(unitId, error, why);
              }
            });
}

void SimOrvex::Show(const std::string& unitId, ShowListener* listener) {
  const FormatBehaviour& f = BehaviourOf(unitId);
  auto fail = [this, unitId, listener](ShowError error, std::string why) {
    sim_.Post(0, token_, [unitId, listener, error, why] {
      if (listener) listener->OnShowFailure(unitId, error, why);
    });
  };
  auto it = units_.find(unitId);
  if (!initialized_) return fail(ShowError::not_initialized, "The network is not initialized.");
  if (it == units_.end() || !it->second.loaded)
    return fail(ShowError::not_ready, "Unit " + unitId + " is not ready.");
  if (sim_.screens().showing()) return fail(ShowError::already_showing, "Another ad is showing.");
  it->second.loaded = false;  // a shown unit has to be loaded again
  if (sim_.Chance(f.showFailureRate))
    return fail(ShowError::video_player_error, sim_.Pick(f.showFailureTexts));

  sim_.Post(0, token_, [unitId, listener] {
    if (listener) listener->OnShowStart(unitId);
  });
  const bool rewarded = IsRewardedUnit(unitId);
  const auto& net = sim_.settings().network(SimOrvex::kName);
  FullScreenAd ad;
  ad.network = net.displayName;
  ad.format = rewarded ? "Rewarded video" : "Interstitial";
  ad.installLink = net.installLink;
  ad.countdownSeconds = f.countdownSeconds;
  ad.closeAfterSeconds = f.closeAfterSeconds;
  ad.rewarded = rewarded;
  ad.onClick = [this, unitId, listener] {
    sim_.Post(0, token_, [unitId, listener] {
      if (listener) listener->OnShowClick(unitId);
    });
  };
  const double completed = f.completedWeight, skipped = f.skippedWeight, unknown = f.unknownWeight;
  ad.onClose = [this, unitId, listener, completed, skipped, unknown](bool done) {
    // An ad closed before its countdown ran out was skipped.
    CompletionState state = CompletionState::skipped;
    if (done) {
      const int pick = sim_.PickWeighted(completed, skipped, unknown);
      state = pick == 0   ? CompletionState::completed
              : pick == 1 ? CompletionState::skipped
                          : CompletionState::unknown;
    }
    sim_.Post(0, token_, [unitId, listener, state] {
      if (listener) listener->OnShowComplete(unitId, state);
    });
  };
  sim_.screens().Open(std::move(ad));
}

void SimOrvex::SetMasterVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // Only silence reaches the backend: 0.3 is stored and unmutes, while -0.2 is stored as 0 and
  // mutes.
  Audio::Get().SetMasterMute(volume_ <= 0);
}

}  // namespace engine::adnet
