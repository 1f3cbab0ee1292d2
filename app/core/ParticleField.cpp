/*
 * Simulates particles for the nodes that carry a particles widget, keeping one emitter record per
 * node between frames. Advance clears the `seen` marks, then Walk ages and spawns particles for
 * each active emitter it reaches. Records left unmarked only age, and are dropped once empty or
 * once their node is gone.
 */
#include "app/core/ParticleField.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/HitTest.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {
constexpr size_t kMaxPerEmitter = 400;  // a runaway rate must not stall the frame

void Age(std::vector<Particle>& ps, float dt) {
  for (Particle& p : ps) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
    // Raising to the power dt makes drag independent of frame rate: one second leaves 35% of the
    // speed, whether taken in one step or sixty.
    p.velocity = p.velocity * std::pow(0.35f, dt);  // drag: bursts slow down as they fade
  }
  std::erase_if(ps, [](const Particle& p) { return p.age >= p.lifetime; });
}
}  // namespace

// `random_` must never be zero, because the shifts would keep it there.
float ParticleField::Random01() {
  // xorshift64*: small, fast and the same on every platform.
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  // The top 24 bits over 2^24 fit a float exactly, so the result stays below 1.
  return static_cast<float>((random_ * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleField::Advance(engine::SceneManager& scenes, float dt) {
  if (dt < 0) dt = 0;
  for (Emitter& e : emitters_) e.seen = false;
  for (engine::Scene* s : {&scenes.active(), &scenes.keepAlive()}) {
    for (auto& root : s->roots()) Walk(root.get(), dt);
  }
  for (Emitter& e : emitters_) {
    if (!e.seen) Age(e.particles, dt);  // hidden or no longer an emitter: die out
  }
  std::erase_if(emitters_, [](const Emitter& e) { return !e.node || (e.particles.empty() && !e.seen); });
}

void ParticleField::Walk(engine::Node* node, float dt) {
  if (!node->activeSelf() || node->IsDestroyPending()) return;
  if (node->particles) {
    auto it =
        std::find_if(emitters_.begin(), emitters_.end(), [&](const Emitter& e) { return e.node == node; });
    if (it == emitters_.end()) {
      emitters_.push_back(Emitter{node, {}, 0, false});
      // push_back may reallocate, so the iterator is taken again.
      it = emitters_.end() - 1;
    }
    Emitter& e = *it;
    e.seen = true;
    const engine::ParticlesWidget& w = *node->particles;
    Age(e.particles, dt);
    if (w.emitting && w.rate > 0 && w.lifetime > 0) {
      // Fractions carry over: a rate of 30 at 1/60 s adds 0.5, one particle every second frame.
      e.carry += w.rate * dt;
      engine::Vec2 c = HitTest::Center(node);
      engine::Vec2 half = node->Size() * 0.5f * node->WorldScale();
      while (e.carry >= 1) {
        e.carry -= 1;
        // The carry still drains at the cap, so no backlog bursts out later.
        if (e.particles.size() >= kMaxPerEmitter) continue;
        float angle = Random01() * 2 * std::numbers::pi_v<float>;
        float speed = w.speed * (0.5f + 0.5f * Random01());
        Particle p;
        p.position = {c.x + (Random01() * 2 - 1) * half.x, c.y + (Random01() * 2 - 1) * half.y};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = w.lifetime * (0.7f + 0.3f * Random01());
        p.size = w.size * (0.6f + 0.4f * Random01());
        e.particles.push_back(p);
      }
    } else {
      e.carry = 0;
    }
  }
  // Recursion may grow `emitters_` and invalidate `e`, so it comes after the last use of it.
  for (size_t i = 0; i < node->childCount(); ++i) Walk(node->child(i), dt);
}

// The pointer leads into `emitters_` and holds only until the next Advance.
const ParticleField::Emitter* ParticleField::Find(const engine::Node* node) const {
  for (const Emitter& e : emitters_) {
    if (e.node == node) return &e;
  }
  return nullptr;
}

bool ParticleField::Alive() const {
  for (const Emitter& e : emitters_) {
    if (!e.particles.empty()) return true;
    if (engine::Node* n = e.node.get(); n && n->particles && n->particles->emitting && n->activeInHierarchy())
      return true;
  }
  return false;
}

size_t ParticleField::Count() const {
  size_t n = 0;
  for (const Emitter& e : emitters_) n += e.particles.size();
  return n;
}

}  // namespace app
