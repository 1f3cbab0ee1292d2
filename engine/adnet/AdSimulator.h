// The stand-in for the three ad networks: owns the simulated SDKs, their behaviour settings, the queue
// of their callbacks and the views of the test ads (full-screen ads over everything, banner strips).
// Made by the front-end, the tool or a test for the run, after the runtime and before the adapters; it
// delivers every callback on the main thread in the frame loop's input phase, never inside the call
// that caused it. Every draw comes from the random source it is given (the engine's seeded one).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/adnet/AdNetworkAdmob.h"
#include "engine/adnet/AdNetworkFacebook.h"
#include "engine/adnet/AdNetworkOrvex.h"
#include "engine/adnet/AdNetworkSettings.h"
#include "engine/scene/Object.h"

namespace engine {
class Node;
class Random;
class Runtime;
}  // namespace engine

namespace engine::adnet {

class AdScreens;
class SimAdmob;
class SimFacebook;
class SimOrvex;

class AdSimulator {
 public:
  // What a loaded unit's request looked like (tests of the adapters read it).
  struct LoadRecord {
    std::string network;  // "admob", "facebook", "orvex"
    std::string format;   // "banner", "interstitial", "rewarded"
    std::string unitId;
    std::map<std::string, std::string> extras;
  };

  AdSimulator(Runtime& runtime, Random& random, AdNetworkSettings settings = AdNetworkSettings::Defaults());
  ~AdSimulator();
  AdSimulator(const AdSimulator&) = delete;
  AdSimulator& operator=(const AdSimulator&) = delete;

  AdNetworkAdmob& admob();
  AdNetworkFacebook& facebook();
  AdNetworkOrvex& orvex();

  const AdNetworkSettings& settings() const { return settings_; }
  // Applies to loads and shows that start after the call.
  void SetSettings(AdNetworkSettings settings) { settings_ = std::move(settings); }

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
  // The class-wide test devices of the first and second networks.
  const std::vector<std::string>& admobTestDevices() const { return admobTestDevices_; }
  const std::vector<std::string>& facebookTestDevices() const { return facebookTestDevices_; }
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
  std::vector<std::string>& admobTestDeviceList() { return admobTestDevices_; }
  std::vector<std::string>& facebookTestDeviceList() { return facebookTestDevices_; }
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
  AdNetworkSettings settings_;
  bool selfClosing_ = false;
  std::vector<Pending> queue_;
  uint64_t nextOrder_ = 0;
  std::vector<LoadRecord> loads_;
  std::vector<std::string> admobTestDevices_, facebookTestDevices_;
  std::unique_ptr<AdScreens> screens_;
  std::unique_ptr<SimAdmob> admob_;
  std::unique_ptr<SimFacebook> facebook_;
  std::unique_ptr<SimOrvex> orvex_;
  std::shared_ptr<AdSimulator*> alive_;  // the frame-loop poller holds it weakly
};

}  // namespace engine::adnet
