// Draws the loaded scenes' node trees into an SDL_Renderer: a window's, or a software renderer on an SDL
// surface (screenshots, tests, benchmarks). Sibling order is draw order; node alpha multiplies through
// the subtree; images (colour, rounded corners, sprite, tint, vertical gradient), texts, fill bars and
// particles are drawn with each node's rotation and scale about its pivot. Scroll views clip their
// content. The canvas (720 x 1280 units, y up) maps into a viewport rectangle of the output; the rest is
// letter-box. On an output that keeps its pixels (SDL's software renderer), DrawChanges draws only the
// regions whose pixels changed since the last frame, and takes what rests (items unchanged for a few
// frames: the board under a flight) from a resting layer, a kept picture of those items alone that is
// drawn again only where an item joins or leaves it. Owns its caches. Main thread, in the frame's draw
// phase or between frames.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/frontend/FrameCache.h"
#include "app/frontend/ShapeCache.h"
#include "app/frontend/SpriteCache.h"
#include "app/frontend/TextCache.h"
#include "engine/math/Vec.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Widgets.h"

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
    int regions = 0;         // output rectangles drawn again (1: the whole frame)
    int64_t pixels = 0;      // their area
    int layered = 0;         // of those, the ones copied from the resting layer with only the rest drawn
    int under = 0;           // of those, the ones whose part under their first moving item was copied
    int64_t restPixels = 0;  // the area of the resting layer drawn again (items joined or left it)
  };
  // Frames an item keeps its look before it is drawn from the resting layer.
  static constexpr int kRestFrames = 3;
  static constexpr SDL_Color kLetterbox{8, 26, 20, 255};

  Renderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> spriteRoots);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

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
  // The same picture as DrawFrame, drawn into an output that still holds the last frame this renderer
  // drew: only the regions whose pixels may differ are cleared and drawn again, with every node that
  // reaches into them. Returns those regions (output pixels; empty when nothing changed).
  const std::vector<SDL_Rect>& DrawChanges(engine::SceneManager& scenes,
                                           const app::ParticleField* particles = nullptr);
  // The frame loop's draw, over one walk of the trees: when this frame's draw list reads as the last one
  // this call drew (the same nodes with the same looks in the same viewport) and `force` is unset, it
  // draws nothing and returns false; else it draws as DrawFrame (`whole`) or DrawChanges and returns true.
  bool DrawIfChanged(engine::SceneManager& scenes, const app::ParticleField* particles, bool force,
                     bool whole);
  // The output rectangles the last DrawFrame (the whole output) or DrawChanges drew.
  const std::vector<SDL_Rect>& changed() const { return changed_; }
  // Forgets the kept frame (the output was lost or drawn over): the next DrawChanges draws everything.
  void InvalidateFrame() {
    cache_.Reset();
    drewList_ = false;
  }
  // True when the output keeps its pixels from one frame to the next (SDL's software renderer), so
  // DrawChanges may stand in for DrawFrame.
  bool KeepsFrame() const { return keepsFrame_; }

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
  // Where an image draws its sprite in node space (the middle part of its rectangle that keeps the
  // sprite's aspect, when asked).
  static engine::Rect SpriteRect(const engine::ImageWidget& img, const SpriteTexture& sprite, engine::Rect r);
  // The texture and node-space rectangle of a node's text; null when it draws nothing.
  const TextTexture* TextPlace(const engine::Node& node, engine::Rect r, float alpha, engine::Rect& dst);
  // A filled rectangle in node space, optionally rounded, with a vertical colour ramp (bottom to top).
  void FillShape(const engine::Transform2D& t, engine::Rect r, float radius, SDL_Color bottom, SDL_Color top);
  // A shape's corner radius in node units and pixels, and for an upright shape its whole-pixel box and the
  // corner size in pixels (rx, ry; zero: square corners).
  struct Corners {
    float rl = 0;
    int discPx = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, rx = 0, ry = 0;
  };
  Corners ShapeCorners(const engine::Transform2D& t, engine::Rect r, float radius) const;
  // True when FillShape draws this shape with unscaled copies and fills only, which a clip cuts exactly.
  bool ShapeCutsExactly(const engine::Transform2D& t, engine::Rect r, float radius, bool flat) const;
  // A texture stretched over a rectangle in node space.
  void DrawTexture(SDL_Texture* texture, const engine::Transform2D& t, engine::Rect r, SDL_Color mod);
  SDL_Rect PixelBounds(const engine::Transform2D& t, engine::Rect r) const;
  // This frame's draw list: the walk of DrawTree, one item per node that draws something.
  void Collect(const engine::Node& node, const engine::Transform2D& parent, float alpha,
               const SDL_Rect& clip);
  // Builds the draw list, matches it with the kept frame and measures what changed.
  void Prepare(engine::SceneManager& scenes, const app::ParticleField* particles);
  // The two halves of Prepare: the walk that builds the list, then the match and the measures.
  void CollectList(engine::SceneManager& scenes, const app::ParticleField* particles);
  void MatchList();
  // A digest of the draw list: its nodes in order, their looks and the viewport.
  uint64_t ListDigest() const;
  // DrawFrame and DrawChanges once the list is prepared.
  void DrawPreparedFrame();
  void DrawPreparedChanges();
  // The output pixels an item may touch, and whether its copy must not be cut.
  void Measure(DrawItem& item);
  void DrawOne(const DrawItem& item);
  void DrawAll();
  void SetClip(const SDL_Rect& clip);
  // The resting items of this frame's list (measured), for the resting layer.
  void CollectResting();
  // Brings the resting layer up to this frame's resting items; false when there is no layer.
  bool UpdateRestLayer();
  // Splits each changed region whose resting items do not all lie under the moving ones into the
  // bounding box of the moving items that have resting ones over them and the bands around it, which the
  // resting layer serves; a region is kept whole when a new edge would cut a copy that must stay whole.
  void SplitBuried();
  // True when every resting item that reaches into `area` comes before every other one: the area's
  // picture is then the resting layer's with the others drawn over it.
  bool RestServes(const SDL_Rect& area) const;
  // The index in the last frame of the first item that reaches into `area` and is not resting; the
  // list's size when there is none.
  size_t FirstMoving(const SDL_Rect& area) const;
  // A digest of the items before `first` that reach into `area`: their nodes and looks, in order.
  uint64_t UnderDigest(size_t first, const SDL_Rect& area) const;
  // Pictures of what lies under a moving item that has resting ones over it (a pulsing or shaking tile
  // in a stack), where the resting layer cannot serve: the output's pixels of a region read back just
  // before that item was drawn, good while the items under it keep their looks.
  struct Under {
    const engine::Node* node = nullptr;  // the first moving item it was kept for
    SDL_Rect area{};                     // output pixels
    uint64_t digest = 0;                 // UnderDigest when kept
    SDL_Texture* texture = nullptr;
    uint64_t used = 0;
  };
  // The kept picture of what lies under the items from `first` on in a region that holds `area`; null
  // when none is kept or the items under have changed since.
  Under* FindUnder(size_t first, const SDL_Rect& area);
  // Keeps the output's pixels of `area` (just drawn up to item `first`) as the picture under it.
  void KeepUnder(size_t first, const SDL_Rect& area);
  void ForgetUnders();

  SDL_Renderer* renderer_;
  TextCache text_;
  SpriteCache sprites_;
  ShapeCache shapes_;
  SDL_Rect viewport_{0, 0, 720, 1280};
  float scale_ = 1;
  SDL_Rect clip_{};  // the output's clip rectangle while drawing
  const app::ParticleField* particles_ = nullptr;
  Stats stats_;
  std::vector<DrawItem> items_;
  FrameCache cache_;
  std::vector<SDL_Rect> changed_;
  std::vector<SDL_Rect> split_;
  bool keepsFrame_ = false;
  uint64_t drawnList_ = 0;  // ListDigest of the last frame DrawIfChanged drew
  bool drewList_ = false;
  // The resting layer: a target texture the size of the output, in its pixel format, holding the picture
  // of restCache_.last() alone (letter-box colour elsewhere).
  SDL_Texture* rest_ = nullptr;
  int restW_ = 0, restH_ = 0;
  FrameCache restCache_;
  std::vector<DrawItem> restItems_;
  Uint32 restFormat_ = SDL_PIXELFORMAT_ARGB8888;  // the output's, for the layer and the pictures under
  static constexpr size_t kUnders = 8;
  static constexpr int64_t kUnderShare = 24;  // a picture under covers at most 1/24 of the viewport
  std::vector<Under> unders_;
  uint64_t draws_ = 0;
  std::vector<uint32_t> readBack_;
};

}  // namespace frontend
