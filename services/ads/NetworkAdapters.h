// Makes the network adapter of a provider key over the networks' SDKs: the one table shared by the
// game's bootstrap (which adds its own conditions on the bidding variant) and the maintainer's tool.
// Keys without a network of their own ("own", unknown ones) give none. Main thread.
#pragma once

#include <memory>
#include <string>

#include "services/ads/AdBase.h"

namespace engine::adnet {
class AdSimulator;
class AdNetworkAdmob;
class AdNetworkFacebook;
class AdNetworkOrvex;
}  // namespace engine::adnet

namespace VantorSDK {

struct NetworkSdks {
  engine::adnet::AdNetworkAdmob& admob;
  engine::adnet::AdNetworkFacebook& facebook;
  engine::adnet::AdNetworkOrvex& orvex;

  // The simulated networks, the SDKs of every run on this machine (game, tools, tests).
  static NetworkSdks Of(engine::adnet::AdSimulator& simulator);
};

// `forTest`: the first network's adapters ask for the network's published test units.
std::shared_ptr<AdBase> MakeNetworkAdapter(const std::string& key, const NetworkSdks& sdks, bool forTest);

}  // namespace VantorSDK
