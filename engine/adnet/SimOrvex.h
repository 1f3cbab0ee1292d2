// The simulated engine maker's ad network: initialises after a drawn latency, loads units (a unit whose
// id contains "reward" behaves as a rewarded video, any other as an interstitial), shows test ads and
// reports their completion state, as `AdSimulator`'s settings say. Also holds the game's master volume
// and passes silence on to the audio backend. Owned by `AdSimulator`. Main thread.
#pragma once

#include <map>
#include <memory>

#include "engine/adnet/AdNetworkOrvex.h"

namespace engine::adnet {

class AdSimulator;
struct FormatBehaviour;

class SimOrvex : public AdNetworkOrvex {
 public:
  // Its member of the settings file and of the load records, and the name its test ads show.
  static constexpr const char* kName = "orvex";
  static constexpr const char* kDisplayName = "Orvex Ads";
  static constexpr bool kHasBanner = false;

  explicit SimOrvex(AdSimulator& sim) : sim_(sim) {}

  bool IsSupported() const override;
  bool IsInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode, InitListener* listener) override;
  void Load(const std::string& unitId, LoadListener* listener) override;
  void Show(const std::string& unitId, ShowListener* listener) override;
  float MasterVolume() const override { return volume_; }
  void SetMasterVolume(float volume) override;

  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }
  static bool IsRewardedUnit(const std::string& unitId);

 private:
  struct Unit {
    bool loaded = false;
    uint64_t generation = 0;
  };
  const FormatBehaviour& BehaviourOf(const std::string& unitId) const;

  AdSimulator& sim_;
  bool initialized_ = false, initializing_ = false, testMode_ = false;
  std::string gameId_;
  std::map<std::string, Unit> units_;
  float volume_ = 1;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace engine::adnet
