#include "app/frontend/FrameFingerprint.h"

#include <cstring>
#include <string>

#include "app/frontend/Renderer.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace frontend {
namespace {

// A multiply-xorshift mix over the values' bytes, eight at a time, in walk order.
class Digest {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    if (n > 0) {
      uint64_t w = 0;
      std::memcpy(&w, p, n);
      Word(w ^ (static_cast<uint64_t>(n) << 56));
    }
  }
  void Word(uint64_t w) {
    h_ = (h_ ^ w) * 0x9e3779b97f4a7c15ull;
    h_ ^= h_ >> 29;
  }
  template <typename T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Add(const engine::Color& c) { Add4(c.r, c.g, c.b, c.a); }
  void Add(const engine::Vec2& v) { Add4(v.x, v.y, 0, 0); }
  void Add4(float a, float b, float c, float d) {
    const float v[4] = {a, b, c, d};
    Bytes(v, sizeof v);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

void Walk(Digest& d, const engine::Node& node, const engine::Transform2D& parent, float alpha) {
  if (!node.activeSelf() || node.IsDestroyPending()) return;
  const float a = alpha * node.alpha;
  if (a <= 0.002f) return;
  const engine::Transform2D t = Renderer::ChildTransform(parent, node);
  const engine::Rect r = engine::Layout::LocalRect(&node);
  d.Add(&node);  // a node drawn in another place of the order draws differently
  d.Add(a);
  d.Add(t.origin);
  d.Add(t.axisX);
  d.Add(t.axisY);
  d.Add4(r.x, r.y, r.w, r.h);
  if (const auto& img = node.image) {
    d.Add('i');
    d.Add(img->color);
    d.Add(img->sprite);
    d.Add(img->overlay);
    d.Add(img->cornerRadius);
    d.Add(img->gradientTop);
    d.Add(img->preserveAspect);
  }
  if (const auto& f = node.fill) {
    d.Add('f');
    d.Add(f->amount);
    d.Add(f->color);
    d.Add(f->background);
    d.Add(f->horizontal);
    d.Add(f->cornerRadius);
  }
  if (const auto& text = node.text) {
    d.Add('t');
    d.Add(text->text);
    d.Add(text->fontSize);
    d.Add(text->color);
    d.Add(text->align);
    d.Add(text->wrap);
    d.Add(text->bold);
    d.Add(text->lineSpacing);
  }
  if (const auto& p = node.particles) {
    d.Add('p');
    d.Add(p->color);
    d.Add(p->sprite);
  }
  d.Add(node.scrollRect.has_value());
  d.Add(node.childCount());
  for (size_t i = 0; i < node.childCount(); ++i) Walk(d, *node.child(i), t, a);
}

}  // namespace

uint64_t FrameFingerprint(engine::SceneManager& scenes, SDL_Rect viewport) {
  Digest d;
  d.Add4(static_cast<float>(viewport.x), static_cast<float>(viewport.y), static_cast<float>(viewport.w),
         static_cast<float>(viewport.h));
  const engine::Transform2D canvas;
  for (engine::Scene* s : {&scenes.active(), &scenes.keepAlive()}) {
    d.Add(s->roots().size());
    for (const auto& root : s->roots()) Walk(d, *root, canvas, 1);
  }
  return d.value();
}

}  // namespace frontend
