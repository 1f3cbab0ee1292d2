// A 64-bit digest of values fed in order (a multiply-xorshift mix over their bytes, eight at a time), and
// the part every drawn node adds: its widgets as the Renderer reads them. Used by the Renderer's kept
// frame and its still-frame check; a plain value, any thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Node.h"

namespace frontend {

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
  // Everything of a node's widgets that changes how it is drawn.
  void AddWidgets(const engine::Node& node) {
    if (const auto& img = node.image) {
      Add('i');
      Add(img->color);
      Add(img->sprite);
      Add(img->overlay);
      Add(img->cornerRadius);
      Add(img->gradientTop);
      Add(img->preserveAspect);
    }
    if (const auto& f = node.fill) {
      Add('f');
      Add(f->amount);
      Add(f->color);
      Add(f->background);
      Add(f->horizontal);
      Add(f->cornerRadius);
    }
    if (const auto& text = node.text) {
      Add('t');
      Add(text->text);
      Add(text->fontSize);
      Add(text->color);
      Add(text->align);
      Add(text->wrap);
      Add(text->bold);
      Add(text->lineSpacing);
    }
    if (const auto& p = node.particles) {
      Add('p');
      Add(p->color);
      Add(p->sprite);
    }
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace frontend
