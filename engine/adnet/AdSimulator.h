// The stand-in for the ad networks: owns the simulated SDKs of the networks it is given, their behaviour
// settings, the queue of their callbacks and the views of the test ads (full-screen ads over everything,
// banner strips). Made by the front-end, the tool or a test for the run, after the runtime and before the
// adapters; it delivers every callback on the main thread in the frame loop's input phase, never inside the
// call that caused it. Every draw comes from the random source it is given (the engine's seeded one).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/adnet/AdNetwork.h"
#include "engine/adnet/AdNetworkSettings.h"
#include "engine/scene/Object.h"

namespace engine {
class Node;
class Random;
class Runtime;
}  // namespace engine

namespace engine::adnet {

class AdScreens;

class AdSimulator {
 public:
  // What a loaded unit's request looked like (tests of the adapters read it).
  struct LoadRecord {
    std::string network;  // the network's name ("admob")
    std::string format;   // "banner", "interstitial", "rewarded"
    std::string unitId;
    std::map<std::string, std::string> extras;
  };

  // Makes the simulated SDK of each network given, in that order; settings default to their built-in ones.
  AdSimulator(Runtime& runtime, Random& random, const SimulatedNetworks& networks);
  AdSimulator(Runtime& runtime, Random& random, const SimulatedNetworks& networks,
              AdNetworkSettings settings);
  ~AdSimulator();
  AdSimulator(const AdSimulator&) = delete;
  AdSimulator& operator=(const AdSimulator&) = delete;

  // The names of the networks, in the order given.
  std::vector<std::string> networkNames() const;
  // A network's SDK; null when there is no network of that name.
  AdNetwork* network(const std::string& name);
  // A network's SDK as its interface; null when there is none of that name or it has another interface.
  template <class Sdk>
  Sdk* sdk(const std::string& name) {
    return dynamic_cast<Sdk*>(network(name));
  }

  const AdNetworkSettings& settings() const { return settings_; }
  // Applies to loads and shows that start after the call. A network the settings leave out keeps its
  // built-in behaviour.
  void SetSettings(AdNetworkSettings settings);

  // Headless runs and autoplay: full-screen ads close themselves `headlessCloseSeconds` after their close
  // button appeared. Off by default (a player closes them).
  void SetSelfClosing(bool on) { selfClosing_ = on; }
  bool selfClosing() const { return selfClosing_; }

  // The full-screen ad on screen, if any.
  bool IsFullScreenShowing() const;
  // The player's close button: false (nothing happens) when no ad is shown or its button is not up yet.
  bool PressClose();
  // Closes the ad on screen whether or not its button is up (a script step); false when none is shown.
  bool CloseFullScreen();
  // The "install" link of the ad on screen (full-screen, or else the first banner shown): opens the
  // network's link through the link opener and reports a click. False when there is nothing to click.
  bool PressInstall();
  // Where the views go (null: roots of the active scene, kept across scene changes).
  void SetOverlayParent(Node* parent);

  // Requests seen, oldest first.
  const std::vector<LoadRecord>& loads() const { return loads_; }
  // A network's class-wide test devices (empty for a network that has none).
  const std::vector<std::string>& testDevices(const std::string& network) const;
  // Callbacks waiting for their time.
  size_t pendingCallbacks() const { return queue_.size(); }
  // Seconds until the next callback falls due or the ad on screen changes (its countdown, its close
  // button); kNotDue when neither waits. The frame loop sleeps no longer than this.
  double SecondsUntilDue() const;

  // Internal, for the simulated SDKs.
  using Guard = std::weak_ptr<void>;
  void Post(double delay, Guard guard, std::function<void()> call);
  double Now() const;
  Random& random() { return random_; }
  AdScreens& screens() { return *screens_; }
  void RecordLoad(LoadRecord record) { loads_.push_back(std::move(record)); }
  std::vector<std::string>& testDeviceList(const std::string& network) { return testDevices_[network]; }
  // Draws: true with the given chance; a latency in the range; one of the texts; an index by weights.
  bool Chance(double rate);
  double Latency(double min, double max);
  const std::string& Pick(const std::vector<std::string>& texts);
  int PickWeighted(double a, double b, double c);

 private:
  struct Pending {
    double due;
    uint64_t order;
    Guard guard;
    std::function<void()> call;
  };
  void Tick();

  Runtime& runtime_;
  Random& random_;
  AdNetworkSettings builtIn_;  // of the networks given
  AdNetworkSettings settings_;
  bool selfClosing_ = false;
  std::vector<Pending> queue_;
  uint64_t nextOrder_ = 0;
  std::vector<LoadRecord> loads_;
  std::map<std::string, std::vector<std::string>> testDevices_;
  std::unique_ptr<AdScreens> screens_;
  std::vector<std::pair<std::string, std::unique_ptr<AdNetwork>>> networks_;
  std::shared_ptr<AdSimulator*> alive_;  // the frame-loop poller holds it weakly
};

}  // namespace engine::adnet
