// The seedable source of uniform random numbers. The shared instance is seeded once at start (`--seed`)
// so a deal can be reproduced from its seed; subsystems that need their own stream construct one.
// The mapping from engine output to ranges is our own (not <random>'s distributions), so a seed gives the
// same numbers with every standard library. Not thread-safe; main thread for the shared one.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // Seeded from the system's entropy source.
  Random();
  explicit Random(uint64_t seed);

  static Random& Shared();

  void Seed(uint64_t seed);
  // The last seed given (or drawn), so bug reports can carry it.
  uint64_t CurrentSeed() const { return seed_; }

  // Uniform in [min, max); min when max <= min. Inline: the dealer draws several per pair.
  int Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection sampling: drop the top partial block so every value is equally likely. Only a draw within
    // the top span can lie in that block, so the limit's two divisions are worked out for those alone.
    uint64_t draw = engine_();
    if (draw > UINT64_MAX - span + 1) {
      const uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
      while (draw > limit) draw = engine_();
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
  }
  // Uniform in [min, max], both ends reachable; min when an end is not finite. Reversed ends work too.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends reachable.
  float Value();

  // The raw 64-bit output.
  uint64_t Next() { return engine_(); }

 private:
  std::mt19937_64 engine_;
  uint64_t seed_ = 0;
};

}  // namespace engine
