// The one list of ad networks: each network's simulated SDK and the adapters made over it under their
// provider keys. The game's bootstrap (which adds its own conditions on the bidding variant), the
// maintainer's tools and the tests all read it: the simulator is made over `SimulatedNetworks()`, its
// settings default to theirs, and `MakeNetworkAdapter` finds a key's adapter here. Keys without a
// network of their own ("own", unknown ones) give none. Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdNetwork.h"
#include "engine/adnet/AdNetworkSettings.h"
#include "services/ads/AdBase.h"

namespace engine::adnet {
class AdSimulator;
}  // namespace engine::adnet

namespace VantorSDK {

// An adapter family member: its provider key and how it is made over its network's SDK. `forTest`: the
// adapter asks for the network's published test units (networks that have them).
struct NetworkAdapterMaker {
  std::string key;
  std::function<std::shared_ptr<AdBase>(engine::adnet::AdNetwork& sdk, bool forTest)> make;
};

struct AdNetworkEntry {
  engine::adnet::SimulatedNetwork simulated;
  std::vector<NetworkAdapterMaker> adapters;
};

// Every network, in the order the simulator makes them.
const std::vector<AdNetworkEntry>& AdNetworkList();
// The simulated halves of the list, and their built-in settings.
const engine::adnet::SimulatedNetworks& SimulatedNetworks();
engine::adnet::AdNetworkSettings DefaultNetworkSettings();
// Every provider key that has an adapter, in list order.
std::vector<std::string> NetworkAdapterKeys();

// The SDKs adapters are made over, by network name: the simulated ones, or a test's stand-ins.
struct NetworkSdks {
  std::map<std::string, engine::adnet::AdNetwork*> byName;

  // Null when there is no SDK of that name or it has another interface.
  template <class Sdk>
  Sdk* Get(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : dynamic_cast<Sdk*>(it->second);
  }

  // The simulated networks, the SDKs of every run on this machine (game, tools, tests).
  static NetworkSdks Of(engine::adnet::AdSimulator& simulator);
};

// Null for a key without an adapter, or whose network has no SDK in `sdks`.
std::shared_ptr<AdBase> MakeNetworkAdapter(const std::string& key, const NetworkSdks& sdks, bool forTest);

}  // namespace VantorSDK
