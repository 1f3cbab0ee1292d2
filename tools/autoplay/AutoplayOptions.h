// What one `mahjong-tool autoplay` run plays and how: the modes and levels, the daily chapters and
// levels, the seed, the share of levels played with undos, hints and a shuffle, the frame step, the
// clock's start and where the store lives. Filled by the command's argument parser; read by AutoPlayer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/adnet/AdNetworkSettings.h"
#include "engine/platform/LocalDateTime.h"
#include "services/ads/NetworkAdapters.h"

namespace engine {
class Node;
}
namespace engine::adnet {
class AdSimulator;
}

namespace tools::autoplay {

// An inclusive range of whole numbers, first <= last.
struct Range {
  int first = 1;
  int last = 1;
  bool Contains(int v) const { return v >= first && v <= last; }
  int Count() const { return last - first + 1; }
};

struct AutoplayOptions {
  // The normal levels (modes x levels) and the daily ones (chapters x levels) are each played when on.
  bool normal = true;
  Range modes{1, 20};
  Range levels{1, 60};
  bool daily = true;
  Range dailyChapters{1, 3};
  Range dailyLevels{1, 124};
  // Every level's deal is seeded from this and the level's identity, so one level can be replayed alone.
  std::uint64_t seed = 1;
  // Levels whose overall number is a multiple of mixEvery are played with undos, a hint and a shuffle.
  bool mix = true;
  int mixEvery = 7;
  // The services package connected behind the game's hooks, as the game starts it; off: the hooks'
  // own "ads off" answers.
  bool services = true;
  // With a server address: the game as `mahjong --services URL` runs it, the ads' bootstrap over the
  // simulated networks (behaving as adNetworks says, their full-screen ads closing themselves), the
  // win's interstitial moment, the rate prompt and the hint videos.
  std::string servicesUrl;
  engine::adnet::AdNetworkSettings adNetworks = VantorSDK::DefaultNetworkSettings();
  // How the program joins the game to the services (the tool's host): the ads' bootstrap over the
  // simulated networks, and the game's hooks once the main scene's canvas exists. Empty: not joined.
  std::function<void(engine::adnet::AdSimulator& networks)> startAds;
  std::function<void(engine::Node* canvas)> connectServices;
  // Frames per simulated second: each frame advances the clock by 1 / fps.
  int fps = 30;
  // Where the simulated clock starts; absent: today at 9 in the morning. Fixed, runs on one store see
  // the same day (one login gift) whenever they run.
  std::optional<engine::LocalDateTime> start;
  // Where the store lives; empty: a fresh temporary directory, removed afterwards unless keepData.
  std::filesystem::path dataDir;
  bool keepData = false;
  // No line per level while playing.
  bool quiet = false;
  // The levels played on the board's rules alone (BoardPlayer): no scene, screens, store or clock.
  bool boardState = false;
};

}  // namespace tools::autoplay
