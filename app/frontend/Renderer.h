// Draws the loaded scenes' node trees into an SDL_Renderer: a window's, or a software renderer on an SDL
// surface (screenshots, tests, benchmarks). Sibling order is draw order; node alpha multiplies through
// the subtree; images (colour, rounded corners, sprite, tint, vertical gradient), texts, fill bars and
// particles are drawn with each node's rotation and scale about its pivot. Scroll views clip their
// content. The canvas (720 x 1280 units, y up) maps into a viewport rectangle of the output; the rest is
// letter-box. Owns its caches. Main thread, in the frame's draw phase or between frames.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "app/frontend/ShapeCache.h"
#include "app/frontend/SpriteCache.h"
#include "app/frontend/TextCache.h"
#include "engine/math/Vec.h"
#include "engine/scene/Layout.h"

namespace engine {
class Node;
class SceneManager;
}  // namespace engine

namespace app {
class ParticleField;
}

namespace frontend {

class Renderer {
 public:
  struct Stats {
    int images = 0, sprites = 0, texts = 0, fills = 0, particles = 0;
  };
  static constexpr SDL_Color kLetterbox{8, 26, 20, 255};

  Renderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> spriteRoots);

  // The output rectangle (pixels) the canvas is drawn into.
  void SetViewport(SDL_Rect viewport);
  SDL_Rect viewport() const { return viewport_; }
  // The largest canvas-shaped rectangle centred in an output of this size.
  static SDL_Rect FitCanvas(int outputWidth, int outputHeight);
  // Canvas units to output pixels.
  float pixelsPerUnit() const { return scale_; }
  engine::Vec2 ToPixel(engine::Vec2 canvas) const;
  engine::Vec2 ToCanvas(engine::Vec2 pixel) const;

  // Clears the output to the letter-box colour and draws the active scene, then the keep-alive roots.
  void DrawFrame(engine::SceneManager& scenes, const app::ParticleField* particles = nullptr);
  // Draws one subtree under a parent transform with an inherited alpha.
  void DrawTree(const engine::Node& node, const engine::Transform2D& parent, float alpha);

  // The transform of a child in the space of its parent's transform (what Layout::NodeToCanvas gives,
  // built one level at a time while walking the tree).
  static engine::Transform2D ChildTransform(const engine::Transform2D& parent, const engine::Node& node);

  SDL_Renderer* sdl() const { return renderer_; }
  TextCache& text() { return text_; }
  SpriteCache& sprites() { return sprites_; }
  ShapeCache& shapes() { return shapes_; }
  const Stats& stats() const { return stats_; }

 private:
  void DrawImage(const engine::Node& node, const engine::Transform2D& t, engine::Rect r, float alpha);
  void DrawText(const engine::Node& node, const engine::Transform2D& t, engine::Rect r, float alpha);
  void DrawFill(const engine::Node& node, const engine::Transform2D& t, engine::Rect r, float alpha);
  void DrawParticles(const engine::Node& node, float alpha);
  // A filled rectangle in node space, optionally rounded, with a vertical colour ramp (bottom to top).
  void FillShape(const engine::Transform2D& t, engine::Rect r, float radius, SDL_Color bottom, SDL_Color top);
  // A texture stretched over a rectangle in node space.
  void DrawTexture(SDL_Texture* texture, const engine::Transform2D& t, engine::Rect r, SDL_Color mod);
  SDL_Rect PixelBounds(const engine::Transform2D& t, engine::Rect r) const;

  SDL_Renderer* renderer_;
  TextCache text_;
  SpriteCache sprites_;
  ShapeCache shapes_;
  SDL_Rect viewport_{0, 0, 720, 1280};
  float scale_ = 1;
  std::vector<SDL_Rect> clips_;
  const app::ParticleField* particles_ = nullptr;
  Stats stats_;
};

}  // namespace frontend
