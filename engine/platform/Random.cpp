#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint64_t EntropySeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random() {
  Seed(EntropySeed());
}

Random::Random(uint64_t seed) {
  Seed(seed);
}

Random& Random::Shared() {
  static Random random;
  return random;
}

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

float Random::Value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1.0 reachable.
  constexpr float kScale = 1.0f / 16777215.0f;
  return static_cast<float>(engine_() >> 40) * kScale;
}

float Random::Range(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return min;
  float t = Value();
  // Computed in double, since max - min can overflow a float when the ends are large and of
  // opposite sign.
  float value = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace engine
