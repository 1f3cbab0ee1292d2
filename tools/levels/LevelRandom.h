// A small seeded random source for the level tools (SplitMix64). Its own integer draws, rather than the
// standard distributions, keep generated packs byte-identical across compilers and library versions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tools::levels {

class LevelRandom {
 public:
  explicit LevelRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound); bound 0 or 1 gives 0.
  int Below(int bound) {
    if (bound <= 1) return 0;
    const std::uint64_t range = static_cast<std::uint64_t>(bound);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t value;
    do value = Next();
    while (value >= limit);
    return static_cast<int>(value % range);
  }
  // Uniform in [low, high]; high below low gives low.
  int Between(int low, int high) { return high <= low ? low : low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(static_cast<int>(i))]);
  }

  // FNV-1a of a name, to give every pack its own stream from one fixed seed.
  static std::uint64_t HashName(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
    return h;
  }

 private:
  std::uint64_t state_;
};

}  // namespace tools::levels
