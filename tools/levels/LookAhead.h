// The thinking of the careful player in the difficulty figure: a bounded search for a line of matches
// that clears a dealt board from a position. Owned by LevelPlayers, made ready once per board; pure
// logic over the game's freedom rule (as bit masks), deterministic for a given random source.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/rules/TileFreedom.h"
#include "tools/levels/LevelRandom.h"

namespace tools::levels {

class LookAhead {
 public:
  static constexpr int kMaxTiles = 256;
  using Bits = std::array<std::uint64_t, kMaxTiles / 64>;
  using Line = std::vector<std::pair<int, int>>;

  // Learns which tiles of `places` can block which (side neighbours of one layer, tiles above); false,
  // and nothing to search with, when the board holds more than kMaxTiles places.
  bool Prepare(const std::vector<game::TilePlace>& places);
  bool ready() const { return ready_; }

  // Whether tile t is free among the tiles of `present`, by the game's freedom rule.
  bool IsFree(const Bits& present, int t) const;

  // Looks at up to `budget` positions after `present` (faces: one per place, -1 where no tile) for a
  // line of matches that empties the board; on success `line` holds it in play order. Matches that
  // cannot hurt (a face whose tiles left are all free) are made at once and do not count as choices.
  bool FindClear(const Bits& present, const std::vector<int>& faces, int budget, LevelRandom& random,
                 Line& line);

  // Whether removing a and b leaves their face's last two tiles one above the other (directly or through
  // tiles still on the board): such a pair can never be taken.
  bool BuriesTwin(const Bits& present, const std::vector<int>& faces, int a, int b) const;

  static void Set(Bits& bits, int t) {
    bits[static_cast<std::size_t>(t) / 64] |= std::uint64_t{1} << (t % 64);
  }
  static void Clear(Bits& bits, int t) {
    bits[static_cast<std::size_t>(t) / 64] &= ~(std::uint64_t{1} << (t % 64));
  }
  static bool Has(const Bits& bits, int t) {
    return (bits[static_cast<std::size_t>(t) / 64] >> (t % 64)) & 1u;
  }

 private:
  bool Search(Bits present, int depth);
  // Whether `upper` lies above `lower`, directly or through tiles of `present`.
  bool Above(const Bits& present, int upper, int lower) const;

  bool ready_ = false;
  int count_ = 0;
  std::vector<Bits> left_, right_, top_;  // per tile: the tiles that block it from each side and above
  std::vector<Bits> under_;               // per tile: the tiles it lies directly on (inverse of top_)
  // Per search:
  const std::vector<int>* faces_ = nullptr;
  LevelRandom* random_ = nullptr;
  int budget_ = 0;
  Line* line_ = nullptr;
  std::unordered_set<std::uint64_t> dead_;  // positions already known not to clear
};

}  // namespace tools::levels
