// A headless host with the simulated ad networks on it, for the tests of engine/adnet: every format
// fills at once-ish by default (fill 1, latency 0.1..0.2 s) so each test sets only what it is about.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdSimulator.h"
#include "engine/adnet/SimAdmob.h"
#include "engine/adnet/SimFacebook.h"
#include "engine/adnet/SimOrvex.h"
#include "engine/platform/Random.h"
#include "tests/support/TestHost.h"

namespace engine::adnet {

// The simulated networks under test (the engine's tests see no list above the engine).
inline const SimulatedNetworks& TestNetworks() {
  static const SimulatedNetworks networks{SimulatedNetwork::Of<SimAdmob>(),
                                          SimulatedNetwork::Of<SimFacebook>(),
                                          SimulatedNetwork::Of<SimOrvex>()};
  return networks;
}
inline AdNetworkAdmob& AdmobOf(AdSimulator& sim) {
  return *sim.sdk<AdNetworkAdmob>(SimAdmob::kName);
}
inline AdNetworkFacebook& FacebookOf(AdSimulator& sim) {
  return *sim.sdk<AdNetworkFacebook>(SimFacebook::kName);
}
inline AdNetworkOrvex& OrvexOf(AdSimulator& sim) {
  return *sim.sdk<AdNetworkOrvex>(SimOrvex::kName);
}

inline AdNetworkSettings QuickSettings() {
  AdNetworkSettings s = AdNetworkSettings::Defaults(TestNetworks());
  for (auto& [name, n] : s.networks) {
    n.initLatencyMin = 0.1;
    n.initLatencyMax = 0.2;
    for (FormatBehaviour* f : {&n.banner, &n.interstitial, &n.rewarded}) {
      f->fillRate = 1;
      f->latencyMin = 0.1;
      f->latencyMax = 0.2;
    }
  }
  return s;
}

struct AdnetHost {
  explicit AdnetHost(AdNetworkSettings settings = QuickSettings(), uint64_t seed = 7)
      : random(seed), sim(host.runtime(), random, TestNetworks(), std::move(settings)) {}
  testing_support::TestHost host;
  Random random;
  AdSimulator sim;
  std::vector<std::string> events;  // what the callbacks saw, in order
  void Note(std::string what) { events.push_back(std::move(what)); }
};

}  // namespace engine::adnet
