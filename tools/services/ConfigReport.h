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

// Where a configuration came from: the remote-settings service in this run, the values it gave in an
// earlier run (kept in the store; it did not answer this time), or the CDN file.
inline constexpr const char* kSourceService = "service";
inline constexpr const char* kSourceStored = "stored";
inline constexpr const char* kSourceCdn = "cdn";

// The figures of an ad configuration: source (as ReadAdConfig found it; without one "service" or "cdn"),
// providers, switches, pacing numbers, and per provider the unit ids its adapter takes (banner,
// interstitial, video, app key; "" for none) and its banner, interstitial and video priorities.
nlohmann::ordered_json DescribeAdConfig(const VantorSDK::AdConfig& config, const std::string& source = {});

// Reads the configuration into `config` as the mediation core does, running the runtime's frames in real
// time; false when none arrived within `waitSeconds`. `source` gets where it came from. The services'
// info lines (one per value read, ten reads a second) are held back unless `verbose`.
bool ReadAdConfig(engine::Runtime& runtime, VantorSDK::AdConfig& config, double waitSeconds,
                  std::string* source = nullptr, bool verbose = false);

// The `config` command; args exclude "config". Exit 0 with the JSON on stdout, 1 when no configuration
// arrived in the wait, 2 on a usage error.
int RunServicesConfig(const std::vector<std::string>& args);

}  // namespace tools
