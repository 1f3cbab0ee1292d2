// The live particles of every ParticlesWidget in the loaded scenes. The widget is plain data (rate,
// lifetime, size, speed, colour); this keeps the particles it emitted, in canvas units, and ages them.
// The front-end advances it once per frame in the draw phase and draws what it holds. A fixed seed keeps
// screenshots repeatable. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {
class Node;
class SceneManager;
}  // namespace engine

namespace app {

struct Particle {
  engine::Vec2 position;  // canvas units
  engine::Vec2 velocity;  // canvas units per second
  float age = 0, lifetime = 1;
  float size = 10;
};

class ParticleField {
 public:
  struct Emitter {
    engine::Ref<engine::Node> node;
    std::vector<Particle> particles;
    float carry = 0;    // fractional particles owed to the next frame
    bool seen = false;  // found in this frame's walk
  };

  // Emits and ages the particles of every active emitter; emitters whose node is gone are dropped, and
  // particles of a stopped or hidden emitter die out over their lifetime.
  void Advance(engine::SceneManager& scenes, float dt);
  // The emitter state of a node; null when it has none.
  const Emitter* Find(const engine::Node* node) const;
  // True while any particle lives or any emitter is emitting (the loop keeps drawing).
  bool Alive() const;
  size_t Count() const;

 private:
  void Walk(engine::Node* node, float dt);
  float Random01();

  std::vector<Emitter> emitters_;
  uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace app
