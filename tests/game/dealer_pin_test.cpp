// Deals are reproducible from their seed, across versions of the dealer: a few deals of real level layouts
// (the largest pack's largest board among them) and of a small board that runs into dead ends, pinned by a
// digest of everything DealMj reports (faces, pairs, dropped tiles, freedom, redeals, log lines). A change
// that makes the dealer faster must leave every one of these as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "game/rules/Dealer.h"
#include "game/rules/LevelLayout.h"
#include "game/rules/LevelLine.h"

namespace game {
namespace {

uint64_t Mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t DigestOf(const DealResult& d) {
  uint64_t h = 1469598103934665603ull;
  for (int s : d.suits) h = Mix(h, s);
  for (auto [a, b] : d.pairs) h = Mix(Mix(h, a), b);
  for (int t : d.dropped) h = Mix(h, t);
  for (const TileJudgement& j : d.freedom) {
    h = Mix(Mix(h, j.free), j.blockerCount);
    for (int b = 0; b < j.blockerCount; ++b) h = Mix(h, j.blockers[static_cast<size_t>(b)]);
  }
  h = Mix(Mix(Mix(Mix(h, d.redeals), d.restarted), d.redealTimes), d.undealt);
  for (const std::string& line : d.log) {
    for (char c : line) h = Mix(h, c);
    h = Mix(h, '\n');
  }
  return h;
}

// The layouts the pins were taken on: copies of three packs as they were then, so that regenerating the
// game's packs leaves the pins standing.
std::vector<TilePlace> PlacesOfLevel(const std::string& pack, int level) {
  std::ifstream in(std::filesystem::path(MAHJONG_TEST_SOURCE_DIR) / "game" / "fixtures" / "dealer_pin" /
                   pack);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::vector<std::string> lines = LevelLine::SplitFile(ss.str());
  std::vector<TilePlace> out;
  if (level < 1 || level > static_cast<int>(lines.size())) return out;
  const LevelLineParse parsed = LevelLine::Parse(lines[static_cast<size_t>(level - 1)]);
  const LevelLayout layout = LevelLayout::FromRows(parsed.rows);
  for (const TileAnchor& a : layout.Anchors()) out.push_back(TilePlace::Of(a));
  return out;
}

// The level of a pack with the most tiles.
int LargestLevel(const std::string& pack) {
  int best = 1;
  size_t most = 0;
  for (int level = 1;; ++level) {
    const std::vector<TilePlace> places = PlacesOfLevel(pack, level);
    if (places.empty()) break;
    if (places.size() > most) most = places.size(), best = level;
  }
  return best;
}

TEST(DealerPin, TheSameSeedGivesTheSameDealAsBefore) {
  const std::vector<TilePlace> largest = PlacesOfLevel("20.Artist.txt", LargestLevel("20.Artist.txt"));
  const std::vector<TilePlace> threeStacks = [] {
    const LevelLayout layout =
        LevelLayout::FromAnchors({{0, 0, 0}, {1, 0, 0}, {0, 0, 6}, {1, 0, 6}, {0, 0, 12}, {1, 0, 12}});
    std::vector<TilePlace> out;
    for (const TileAnchor& a : layout.Anchors()) out.push_back(TilePlace::Of(a));
    return out;
  }();
  struct Case {
    const char* what;
    std::vector<TilePlace> places;
    std::vector<int> suits;
    int budget;
    uint64_t seed;
    size_t tiles;
    uint64_t digest;  // the deal before the dealer was made faster
    int redeals;
    bool restarted;
  } cases[] = {
      {"largest board, seed 1", largest, {}, Dealer::kRedealBudget, 1, 144, 0xee20b48c353c1615ull, 0, false},
      {"largest board, seed 7", largest, {}, Dealer::kRedealBudget, 7, 144, 0x6b41a45fe728e7dcull, 0, false},
      {"largest board, a dead end dealt again",
       largest,
       {},
       Dealer::kRedealBudget,
       258,
       144,
       0x56520aaf88df8b5bull,
       1,
       false},
      {"largest board, seed 2024",
       largest,
       {},
       Dealer::kRedealBudget,
       2024,
       144,
       0x668f71daae24d7f8ull,
       0,
       false},
      {"largest board, a shuffle's suit list",
       largest,
       {3, 1, 4, 1, 5, 9, 2, 6},
       Dealer::kRedealBudget,
       5,
       144,
       0x0b039424faf03902ull,
       0,
       false},
      {"another large board",
       PlacesOfLevel("18.RainbowC.txt", 54),
       {},
       Dealer::kRedealBudget,
       3,
       144,
       0x2c6ed9bfe3913a36ull,
       0,
       false},
      {"a small board",
       PlacesOfLevel("1.Novice.txt", 1),
       {},
       Dealer::kRedealBudget,
       9,
       24,
       0xea36842816062c35ull,
       0,
       false},
      {"three stacks, two redeals",
       threeStacks,
       {},
       Dealer::kRedealBudget,
       27,
       6,
       0x3eda7fd2931051afull,
       2,
       false},
      {"three stacks, the budget runs out", threeStacks, {}, 1, 27, 6, 0xcb42ae2db0fc7deaull, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool full : {false, true}) {
      Dealer dealer;
      dealer.fullEvaluation = full;
      engine::Random random(c.seed);
      const DealResult deal = dealer.DealMj(c.places, c.suits, c.budget, random);
      SCOPED_TRACE(full ? "every tile judged again after each pass" : "only the tiles the pairs blocked");
      ASSERT_EQ(c.places.size(), c.tiles) << "the layout was not read";
      EXPECT_EQ(deal.redeals, c.redeals);
      EXPECT_EQ(deal.restarted, c.restarted);
      EXPECT_EQ(DigestOf(deal), c.digest);
    }
  }
  // One dealer for every case in a row, twice over: what it keeps from a deal for the next deal of the
  // same places must give a new dealer's deals, whether the next places are the same or others.
  Dealer reused;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      engine::Random random(c.seed);
      EXPECT_EQ(DigestOf(reused.DealMj(c.places, c.suits, c.budget, random)), c.digest)
          << c.what << ", round " << round + 1 << " on one dealer";
    }
  }
}

}  // namespace
}  // namespace game
