#include "services/ads/NetworkAdapters.h"

#include <type_traits>

#include "engine/adnet/AdSimulator.h"
#include "engine/adnet/SimAdmob.h"
#include "engine/adnet/SimFacebook.h"
#include "engine/adnet/SimOrvex.h"
#include "services/ads/AdAdmob.h"
#include "services/ads/AdAdmob2.h"
#include "services/ads/AdAdmobBid.h"
#include "services/ads/AdFacebook.h"
#include "services/ads/AdFacebook2.h"
#include "services/ads/AdOrvex.h"

namespace VantorSDK {
namespace {

// The adapter `Adapter` under `key`, over the network SDK interface `Sdk`.
template <class Adapter, class Sdk>
NetworkAdapterMaker Make(const char* key) {
  return {key, [](engine::adnet::AdNetwork& network, bool forTest) -> std::shared_ptr<AdBase> {
            auto* sdk = dynamic_cast<Sdk*>(&network);
            if (!sdk) return nullptr;
            if constexpr (std::is_constructible_v<Adapter, Sdk&, bool>) {
              return std::make_shared<Adapter>(*sdk, forTest);
            } else {
              return std::make_shared<Adapter>(*sdk);
            }
          }};
}

using engine::adnet::AdNetworkAdmob;
using engine::adnet::AdNetworkFacebook;
using engine::adnet::AdNetworkOrvex;
using engine::adnet::SimulatedNetwork;

}  // namespace

const std::vector<AdNetworkEntry>& AdNetworkList() {
  static const std::vector<AdNetworkEntry> list{
      {SimulatedNetwork::Of<engine::adnet::SimAdmob>(),
       {Make<AdAdmob, AdNetworkAdmob>("admob"), Make<AdAdmob2, AdNetworkAdmob>("admob2"),
        Make<AdAdmobBid, AdNetworkAdmob>("admobbid")}},
      {SimulatedNetwork::Of<engine::adnet::SimFacebook>(),
       {Make<AdFacebook, AdNetworkFacebook>("fb"), Make<AdFacebook2, AdNetworkFacebook>("fb2")}},
      {SimulatedNetwork::Of<engine::adnet::SimOrvex>(), {Make<AdOrvex, AdNetworkOrvex>("orv")}},
  };
  return list;
}

const engine::adnet::SimulatedNetworks& SimulatedNetworks() {
  static const engine::adnet::SimulatedNetworks networks = [] {
    engine::adnet::SimulatedNetworks out;
    for (const AdNetworkEntry& entry : AdNetworkList()) out.push_back(entry.simulated);
    return out;
  }();
  return networks;
}

engine::adnet::AdNetworkSettings DefaultNetworkSettings() {
  return engine::adnet::AdNetworkSettings::Defaults(SimulatedNetworks());
}

std::vector<std::string> NetworkAdapterKeys() {
  std::vector<std::string> keys;
  for (const AdNetworkEntry& entry : AdNetworkList()) {
    for (const NetworkAdapterMaker& maker : entry.adapters) keys.push_back(maker.key);
  }
  return keys;
}

NetworkSdks NetworkSdks::Of(engine::adnet::AdSimulator& simulator) {
  NetworkSdks sdks;
  for (const std::string& name : simulator.networkNames()) sdks.byName[name] = simulator.network(name);
  return sdks;
}

std::shared_ptr<AdBase> MakeNetworkAdapter(const std::string& key, const NetworkSdks& sdks, bool forTest) {
  for (const AdNetworkEntry& entry : AdNetworkList()) {
    for (const NetworkAdapterMaker& maker : entry.adapters) {
      if (maker.key != key) continue;
      auto it = sdks.byName.find(entry.simulated.name);
      if (it == sdks.byName.end() || !it->second) return nullptr;
      return maker.make(*it->second, forTest);
    }
  }
  return nullptr;
}

}  // namespace VantorSDK
