// `mahjong-tool services ads`: makes the adapters the ad configuration lists over the simulated networks,
// lets them load, runs a script of shows and waits, and prints every event as one line. What a maintainer
// runs to watch a network configuration behave. Main thread.
#pragma once

#include <string>
#include <vector>

namespace tools {

// The `ads` command; args exclude "ads". Exit 0 when the script ran, 1 when no configuration arrived or
// a step could not be done, 2 on a usage error.
int RunServicesAds(const std::vector<std::string>& args);

}  // namespace tools
