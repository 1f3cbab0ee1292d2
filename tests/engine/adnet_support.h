// A headless host with the simulated ad networks on it, for the tests of engine/adnet: every format
// fills at once-ish by default (fill 1, latency 0.1..0.2 s) so each test sets only what it is about.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "tests/support/TestHost.h"

namespace engine::adnet {

inline AdNetworkSettings QuickSettings() {
  AdNetworkSettings s = AdNetworkSettings::Defaults();
  for (NetworkBehaviour* n : {&s.admob, &s.facebook, &s.orvex}) {
    n->initLatencyMin = 0.1;
    n->initLatencyMax = 0.2;
    for (FormatBehaviour* f : {&n->banner, &n->interstitial, &n->rewarded}) {
      f->fillRate = 1;
      f->latencyMin = 0.1;
      f->latencyMax = 0.2;
    }
  }
  return s;
}

struct AdnetHost {
  explicit AdnetHost(AdNetworkSettings settings = QuickSettings(), uint64_t seed = 7)
      : random(seed), sim(host.runtime(), random, std::move(settings)) {}
  testing_support::TestHost host;
  Random random;
  AdSimulator sim;
  std::vector<std::string> events;  // what the callbacks saw, in order
  void Note(std::string what) { events.push_back(std::move(what)); }
};

}  // namespace engine::adnet
