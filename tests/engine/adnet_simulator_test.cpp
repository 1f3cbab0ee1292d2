// The simulator makes one simulated SDK per network it is given, in that order, and hands each out by
// its name and interface only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/adnet_support.h"

namespace engine::adnet {
namespace {

TEST(AdSimulator, EachNetworkGivenIsFoundByItsNameAndInterfaceOnly) {
  AdnetHost t;
  EXPECT_EQ(t.sim.networkNames(), (std::vector<std::string>{"admob", "facebook", "orvex"}));
  EXPECT_NE(t.sim.sdk<AdNetworkAdmob>("admob"), nullptr);
  EXPECT_NE(t.sim.sdk<AdNetworkFacebook>("facebook"), nullptr);
  EXPECT_NE(t.sim.sdk<AdNetworkOrvex>("orvex"), nullptr);
  EXPECT_EQ(t.sim.sdk<AdNetworkOrvex>("admob"), nullptr);
  EXPECT_EQ(t.sim.network("bogus"), nullptr);
  EXPECT_EQ(t.sim.network(""), nullptr);
  EXPECT_TRUE(t.sim.testDevices("bogus").empty());
}

TEST(AdSimulator, ASimulatorGivenOneNetworkHasOnlyThatOne) {
  testing_support::TestHost host;
  Random random(3);
  AdSimulator sim(host.runtime(), random, {SimulatedNetwork::Of<SimOrvex>()});
  EXPECT_EQ(sim.networkNames(), (std::vector<std::string>{"orvex"}));
  EXPECT_EQ(sim.network("admob"), nullptr);
  // Its settings default to that network's own; the others behave as built in.
  EXPECT_EQ(sim.settings().network("orvex").displayName, "Orvex Ads");
  EXPECT_EQ(sim.settings().networks.count("admob"), 0u);
}

TEST(AdSimulator, SettingsThatLeaveANetworkOutKeepItsBuiltInBehaviour) {
  AdnetHost t;
  AdNetworkSettings only = t.sim.settings();
  only.networks.erase("facebook");
  only.networks["admob"].displayName = "Renamed";
  t.sim.SetSettings(only);
  EXPECT_EQ(t.sim.settings().network("admob").displayName, "Renamed");
  EXPECT_EQ(t.sim.settings().network("facebook").displayName, "Second Network");
  EXPECT_DOUBLE_EQ(t.sim.settings().network("facebook").rewarded.countdownSeconds, 15);
}

}  // namespace
}  // namespace engine::adnet
