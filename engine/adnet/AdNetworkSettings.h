// How the simulated ad networks behave, per network and format: fill rate, load latency, failure texts,
// show failures, the order of reward and close, completion states, paid-event values and the on-screen
// timings, one entry per network by its name. Read from resources/AdNetworks/networks.json or the file
// given with --ad-networks; a value type owned by `AdSimulator`. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/adnet/AdNetwork.h"

namespace engine::adnet {

struct FormatBehaviour {
  double fillRate = 1.0;                      // chance that a load succeeds
  double latencyMin = 0.5, latencyMax = 1.5;  // seconds from the load call to its answer
  std::vector<std::string> failureTexts{"No fill."};
  // Chance that a show of a loaded unit fails (reported only by networks that have a show-failed call).
  double showFailureRate = 0;
  std::vector<std::string> showFailureTexts{"Video player error."};
  double countdownSeconds = 5;   // length of the ad; a rewarded ad earns its reward when it ran out
  double closeAfterSeconds = 5;  // when the close button appears
  // How a closed ad whose countdown ran out reports: reward then close, close then reward, or no reward.
  double rewardFirstWeight = 8, closeFirstWeight = 1, noRewardWeight = 1;
  // Completion state of a finished ad on the maker's network (an ad closed early is always skipped).
  double completedWeight = 8, skippedWeight = 1, unknownWeight = 1;
  // Paid events (first network): a value in micros drawn from [min, max], its precision and currency.
  int64_t paidMinMicros = 1000, paidMaxMicros = 20000;
  int paidPrecision = 1;
  std::string paidCurrency = "USD";
};

struct NetworkBehaviour {
  std::string displayName;  // printed on the test ads
  std::string installLink;  // what the "install" link opens
  bool supported = true;    // the maker's network: supported on this platform
  double initLatencyMin = 0.2, initLatencyMax = 0.6;
  double initFailureRate = 0;
  FormatBehaviour banner, interstitial, rewarded;
  // Not read from the file: which members the file may give (see SimulatedNetwork::hasBanner).
  bool hasBanner = true;
};

struct AdNetworkSettings {
  // By network name ("admob"); the file may give the networks named here and no others.
  std::map<std::string, NetworkBehaviour> networks;
  // In headless runs a full-screen ad closes itself this many seconds after its close button appeared.
  double headlessCloseSeconds = 1.5;

  // The behaviour of a network; one without an entry gets the plain defaults of NetworkBehaviour (the
  // simulator fills in the built-in entry of every network it runs).
  const NetworkBehaviour& network(const std::string& name) const;

  // The built-in behaviour of the networks given, the same as the committed default file.
  static AdNetworkSettings Defaults(const SimulatedNetworks& networks);
  // resources/AdNetworks/networks.json.
  static std::filesystem::path DefaultFile();
  // Reads a whole file or text over `settings`: members that are missing keep their values. On any error
  // `settings` is left as it was and `error` says what is wrong (file, member path, why).
  static bool LoadFile(const std::filesystem::path& file, AdNetworkSettings& settings, std::string& error);
  static bool Parse(const std::string& text, AdNetworkSettings& settings, std::string& error);
};

}  // namespace engine::adnet
