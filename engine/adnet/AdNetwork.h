// What every ad network's SDK interface derives from, and one network as the simulator knows it: the
// name its settings and load records go under, the name its test ads show, whether it has banners, and
// how its simulated SDK is made. The list of networks lives above the engine (with the adapters); the
// simulator, its settings and the engine's tests are handed the networks they run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::adnet {

class AdSimulator;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
};

struct SimulatedNetwork {
  std::string name;         // "admob": its member of the settings file and of the load records
  std::string displayName;  // printed on its test ads unless the settings say otherwise
  // A network without banners has the start members instead ("supported", "init_latency",
  // "init_failure_rate"), as the maker's network does.
  bool hasBanner = true;
  std::function<std::unique_ptr<AdNetwork>(AdSimulator&)> make;

  // The description of a simulated SDK class `Sim` (its kName, kDisplayName and kHasBanner).
  template <class Sim>
  static SimulatedNetwork Of() {
    return {Sim::kName, Sim::kDisplayName, Sim::kHasBanner,
            [](AdSimulator& sim) -> std::unique_ptr<AdNetwork> { return std::make_unique<Sim>(sim); }};
  }
};

using SimulatedNetworks = std::vector<SimulatedNetwork>;

}  // namespace engine::adnet
