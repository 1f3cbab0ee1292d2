// `mahjong-tool services config`: reads the ad configuration the way the mediation core does (a fresh
// AdConfig::Init every 0.1 s until it is initialised) against the configured services, and describes the
// result as JSON. Runs its own frame loop in real time; main thread.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Runtime.h"
#include "services/ads/AdConfig.h"

namespace tools {

// The figures of an ad configuration: source ("service" or "cdn"), providers, switches, pacing numbers,
// and per provider the unit ids its adapter takes (banner, interstitial, video, app key; "" for none) and
// its banner, interstitial and video priorities.
nlohmann::ordered_json DescribeAdConfig(const VantorSDK::AdConfig& config);

// Reads the configuration into `config` as the mediation core does, running the runtime's frames in real
// time; false when none arrived within `waitSeconds`.
bool ReadAdConfig(engine::Runtime& runtime, VantorSDK::AdConfig& config, double waitSeconds);

// The `config` command; args exclude "config". Exit 0 with the JSON on stdout, 1 when no configuration
// arrived in the wait, 2 on a usage error.
int RunServicesConfig(const std::vector<std::string>& args);

}  // namespace tools
