#include "app/frontend/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "app/core/ParticleField.h"
#include "app/frontend/Digest.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Rect;
using engine::Transform2D;
using engine::Vec2;

// The node's alpha is multiplied in before clamping, then channels round to nearest: 0.5 becomes
// 127.5 and so 128.
SDL_Color ToSdl(Color c, float alpha) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

// Linear per channel, with t = 0 giving a and t = 1 giving b: from 200 to 100 at 0.25 is 175.
SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
  auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Compares the rounded bytes, so a gradient whose ends round to the same colour is drawn as a flat
// shape.
bool SameColor(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Upper and Lower have no side of their own and fall to the centred default.
LineAlign HorizontalOf(engine::TextAlign a) {
  switch (a) {
    case engine::TextAlign::UpperLeft:
    case engine::TextAlign::Left:
    case engine::TextAlign::LowerLeft:
      return LineAlign::Left;
    case engine::TextAlign::UpperRight:
    case engine::TextAlign::Right:
    case engine::TextAlign::LowerRight:
      return LineAlign::Right;
    default:
      return LineAlign::Center;
  }
}

int VerticalOf(engine::TextAlign a) {  // 1 top, 0 middle, -1 bottom
  switch (a) {
    case engine::TextAlign::UpperLeft:
    case engine::TextAlign::Upper:
    case engine::TextAlign::UpperRight:
      return 1;
    case engine::TextAlign::LowerLeft:
    case engine::TextAlign::Lower:
    case engine::TextAlign::LowerRight:
      return -1;
    default:
      return 0;
  }
}

// The exact test against zero works because ChildTransform uses a sine of exactly 0 for unrotated
// nodes. Mirrored and zero-scaled axes fail it too, so callers may treat the result as a plain
// upright rectangle.
bool AxisAligned(const Transform2D& t) {
  return t.axisX.y == 0 && t.axisY.x == 0 && t.axisX.x > 0 && t.axisY.y > 0;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> spriteRoots)
    : renderer_(renderer), text_(renderer), sprites_(renderer, std::move(spriteRoots)), shapes_(renderer) {
  // Derives scale_ from the default viewport, so that the coordinate conversions have a scale
  // before the first real viewport arrives.
  SetViewport(viewport_);
  // The software renderer draws into a surface that nothing clears between frames; a GPU back buffer
  // is undefined after each present.
  SDL_RendererInfo info;
  keepsFrame_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                std::string_view(info.name) == "software";
}

Renderer::~Renderer() {
  if (rest_) SDL_DestroyTexture(rest_);
  ForgetUnders();
}

// The scale comes from the width alone, so the viewport needs the canvas's proportions, as
// FitCanvas produces them.
void Renderer::SetViewport(SDL_Rect viewport) {
  viewport_ = viewport;
  scale_ = static_cast<float>(viewport.w) / engine::Layout::CanvasSize().x;
}

// Takes the largest centred rectangle with the canvas's proportions. A 1000 x 500 canvas in an 800
// x 600 output gives s = min(0.8, 1.2) = 0.8, so 800 x 400 at (0, 100). The minimum of one pixel
// keeps the scale above zero, which ToCanvas divides by.
SDL_Rect Renderer::FitCanvas(int outputWidth, int outputHeight) {
  Vec2 canvas = engine::Layout::CanvasSize();
  float s = std::min(outputWidth / canvas.x, outputHeight / canvas.y);
  int w = std::max(1, static_cast<int>(std::lround(canvas.x * s)));
  int h = std::max(1, static_cast<int>(std::lround(canvas.y * s)));
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

// Canvas y runs upwards and pixel y downwards, so the height is flipped here; ToCanvas is the
// exact inverse.
Vec2 Renderer::ToPixel(Vec2 c) const {
  return {viewport_.x + c.x * scale_, viewport_.y + (engine::Layout::CanvasSize().y - c.y) * scale_};
}

Vec2 Renderer::ToCanvas(Vec2 p) const {
  return {(p.x - viewport_.x) / scale_, engine::Layout::CanvasSize().y - (p.y - viewport_.y) / scale_};
}

// Scales, then rotates, then applies the parent. A node turned 90 degrees with scale (2, 1) has
// the local axes (0, 2) and (-1, 0), which are then expressed in the parent's axes. The z position
// is ignored.
Transform2D Renderer::ChildTransform(const Transform2D& parent, const engine::Node& node) {
  engine::Vec3 lp = node.localPosition();
  float r = node.rotationZ * std::numbers::pi_v<float> / 180.0f;
  float c = node.rotationZ == 0 ? 1 : std::cos(r), s = node.rotationZ == 0 ? 0 : std::sin(r);
  Vec2 ax{node.localScale.x * c, node.localScale.x * s};
  Vec2 ay{-node.localScale.y * s, node.localScale.y * c};
  Transform2D t;
  t.origin = parent.Apply(lp.xy());
  t.axisX = parent.axisX * ax.x + parent.axisY * ax.y;
  t.axisY = parent.axisX * ay.x + parent.axisY * ay.y;
  return t;
}

// Skips the SDL call when the clip is already set. This holds only while clip_ mirrors the
// renderer, so a pass that changes the clip directly must reset clip_ before relying on this
// again.
void Renderer::SetClip(const SDL_Rect& clip) {
  if (SDL_RectEquals(&clip, &clip_)) return;
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip_);
}

void Renderer::DrawFrame(engine::SceneManager& scenes, const app::ParticleField* particles) {
  stats_ = {};
  Prepare(scenes, particles);
  DrawPreparedFrame();
}

// Returns false, with nothing drawn and the previous stats kept, when the new list has the digest
// of the last one drawn here. The drewList_ flag covers the first call, when there is no earlier
// digest to compare. Matching and measuring are put off until a draw is certain, since they are
// the costlier steps.
bool Renderer::DrawIfChanged(engine::SceneManager& scenes, const app::ParticleField* particles, bool force,
                             bool whole) {
  CollectList(scenes, particles);
  const uint64_t digest = ListDigest();
  if (!force && drewList_ && digest == drawnList_) {
    particles_ = nullptr;
    return false;
  }
  stats_ = {};
  MatchList();
  if (whole)
    DrawPreparedFrame();
  else
    DrawPreparedChanges();
  drawnList_ = digest;
  drewList_ = true;
  return true;
}

void Renderer::DrawPreparedFrame() {
  cache_.Commit(items_, viewport_);
  DrawAll();
  const SDL_Rect whole{0, 0, 0, 0};
  changed_.assign(1, whole);
  SDL_GetRendererOutputSize(renderer_, &changed_[0].w, &changed_[0].h);
  particles_ = nullptr;
  text_.EndFrame();
  sprites_.EndFrame();
}

// The returned reference is to a member that the next draw overwrites.
const std::vector<SDL_Rect>& Renderer::DrawChanges(engine::SceneManager& scenes,
                                                   const app::ParticleField* particles) {
  stats_ = {};
  Prepare(scenes, particles);
  DrawPreparedChanges();
  return changed_;
}

void Renderer::DrawPreparedChanges() {
  CollectResting();
  changed_ = cache_.Commit(items_, viewport_);
  if (changed_.size() == 1 && SDL_RectEquals(&changed_[0], &viewport_)) {
    DrawAll();
    changed_.assign(1, SDL_Rect{0, 0, 0, 0});
    SDL_GetRendererOutputSize(renderer_, &changed_[0].w, &changed_[0].h);
  } else {
    const bool layered = !changed_.empty() && UpdateRestLayer();
    if (layered) SplitBuried();
    clip_ = SDL_Rect{0, 0, -1, -1};
    for (const SDL_Rect& area : changed_) {
      ++stats_.regions;
      stats_.pixels += static_cast<int64_t>(area.w) * area.h;
      SetClip(area);
      // Where the resting items lie under all the others, their picture is copied whole from the layer.
      const bool fromLayer = layered && RestServes(area);
      // Elsewhere a moving item lies under resting ones: what lies under it comes from its kept picture
      // when the items there are unchanged, or is kept as it is drawn now.
      const size_t first = fromLayer ? 0 : FirstMoving(area);
      size_t from = 0, keepAt = cache_.last().size();
      if (fromLayer) {
        ++stats_.layered;
        SDL_RenderCopy(renderer_, rest_, &area, &area);
      } else if (const Under* under = layered ? FindUnder(first, area) : nullptr) {
        ++stats_.under;
        const SDL_Rect src{area.x - under->area.x, area.y - under->area.y, area.w, area.h};
        SDL_RenderCopy(renderer_, under->texture, &src, &area);
        from = first;
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
        SDL_RenderFillRect(renderer_, &area);
        // Only a small region's (a tile's and its neighbours'): large ones change as a whole.
        if (layered && first > 0 &&
            static_cast<int64_t>(area.w) * area.h * kUnderShare <=
                static_cast<int64_t>(viewport_.w) * viewport_.h)
          keepAt = first;
      }
      const std::vector<DrawItem>& list = cache_.last();
      for (size_t i = from; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        if (i == keepAt) KeepUnder(first, area);
        SDL_Rect clip;
        if ((fromLayer && item.resting) || !SDL_HasIntersection(&item.bounds, &area) ||
            !SDL_IntersectRect(&item.clip, &area, &clip))
          continue;
        SetClip(clip);
        DrawOne(item);
      }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  particles_ = nullptr;
  text_.EndFrame();
  sprites_.EndFrame();
}

void Renderer::CollectResting() {
  restItems_.clear();
  for (DrawItem& item : items_) {
    item.resting = item.rested >= kRestFrames;
    if (!item.resting) continue;
    restItems_.push_back(item);
    restItems_.back().changed = true;  // until the layer's own match keeps it
  }
  restCache_.Match(restItems_);
}

bool Renderer::UpdateRestLayer() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (!rest_ || w != restW_ || h != restH_) {
    if (rest_) SDL_DestroyTexture(rest_);
    // The output's own pixel format, so that blending into the layer gives the output's very pixels.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) format = SDL_GetWindowPixelFormat(window);
    restFormat_ = format;
    ForgetUnders();
    rest_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    restW_ = w;
    restH_ = h;
    restCache_.Reset();
    if (!rest_) return false;
    SDL_SetTextureBlendMode(rest_, SDL_BLENDMODE_NONE);
  }
  const std::vector<SDL_Rect> dirty = restCache_.Commit(restItems_, viewport_);
  if (dirty.empty()) return true;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, rest_) != 0) {
    restCache_.Reset();
    return false;
  }
  for (const SDL_Rect& area : dirty) {
    stats_.restPixels += static_cast<int64_t>(area.w) * area.h;
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderFillRect(renderer_, &area);
    for (const DrawItem& item : restCache_.last()) {
      SDL_Rect clip;
      if (!SDL_HasIntersection(&item.bounds, &area) || !SDL_IntersectRect(&item.clip, &area, &clip)) continue;
      // Set for each item: a sprite copy made while drawing switches targets, which drops the clip of a
      // texture target.
      clip_ = SDL_Rect{0, 0, -1, -1};
      SetClip(clip);
      DrawOne(item);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, previous);
  clip_ = SDL_Rect{0, 0, -1, -1};
  return true;
}

void Renderer::SplitBuried() {
  const std::vector<DrawItem>& list = cache_.last();
  split_.clear();
  for (const SDL_Rect& area : changed_) {
    // The moving items that have a resting one drawn over them here: only the pixels they may touch
    // need more than the resting layer.
    size_t lastRest = 0;
    bool anyRest = false;
    for (size_t i = 0; i < list.size(); ++i) {
      const DrawItem& item = list[i];
      if (item.resting && SDL_HasIntersection(&item.bounds, &area) && SDL_HasIntersection(&item.clip, &area))
        lastRest = i, anyRest = true;
    }
    SDL_Rect buried{0, 0, 0, 0};
    for (size_t i = 0; anyRest && i < lastRest; ++i) {
      const DrawItem& item = list[i];
      SDL_Rect in;
      if (item.resting || !SDL_HasIntersection(&item.clip, &area) ||
          !SDL_IntersectRect(&item.bounds, &area, &in))
        continue;
      if (buried.w <= 0)
        buried = in;
      else
        SDL_UnionRect(&buried, &in, &buried);
    }
    if (buried.w <= 0 || SDL_RectEquals(&buried, &area)) {
      split_.push_back(area);
      continue;
    }
    // The rest of the region, as up to four bands around them, is the resting layer's picture with the
    // other moving items over it.
    const int ax1 = area.x + area.w, ay1 = area.y + area.h, bx1 = buried.x + buried.w,
              by1 = buried.y + buried.h;
    const SDL_Rect parts[5] = {buried,
                               {area.x, area.y, area.w, buried.y - area.y},
                               {area.x, by1, area.w, ay1 - by1},
                               {area.x, buried.y, buried.x - area.x, buried.h},
                               {bx1, buried.y, ax1 - bx1, buried.h}};
    // A scaled copy must not be cut by the new edges (SDL samples a clipped one differently).
    bool cuts = false;
    for (const DrawItem& item : list) {
      if (!item.wholeOnly || !SDL_HasIntersection(&item.bounds, &area)) continue;
      for (const SDL_Rect& part : parts) {
        SDL_Rect in;
        if (part.w > 0 && part.h > 0 && SDL_IntersectRect(&item.bounds, &part, &in) &&
            !SDL_RectEquals(&in, &item.bounds))
          cuts = true;
      }
    }
    if (cuts) {
      split_.push_back(area);
      continue;
    }
    for (const SDL_Rect& part : parts) {
      if (part.w > 0 && part.h > 0) split_.push_back(part);
    }
  }
  changed_.swap(split_);
}

bool Renderer::RestServes(const SDL_Rect& area) const {
  bool over = false;
  for (const DrawItem& item : cache_.last()) {
    if (!SDL_HasIntersection(&item.bounds, &area) || !SDL_HasIntersection(&item.clip, &area)) continue;
    if (!item.resting)
      over = true;
    else if (over)
      return false;
  }
  return true;
}

size_t Renderer::FirstMoving(const SDL_Rect& area) const {
  const std::vector<DrawItem>& list = cache_.last();
  for (size_t i = 0; i < list.size(); ++i) {
    const DrawItem& item = list[i];
    if (!item.resting && SDL_HasIntersection(&item.bounds, &area) && SDL_HasIntersection(&item.clip, &area))
      return i;
  }
  return list.size();
}

uint64_t Renderer::UnderDigest(size_t first, const SDL_Rect& area) const {
  const std::vector<DrawItem>& list = cache_.last();
  Digest d;
  d.Add(viewport_);
  d.Add(area);
  for (size_t i = 0; i < first && i < list.size(); ++i) {
    const DrawItem& item = list[i];
    if (!SDL_HasIntersection(&item.bounds, &area) || !SDL_HasIntersection(&item.clip, &area)) continue;
    d.Add(item.node);
    d.Add(item.look);
  }
  return d.value();
}

Renderer::Under* Renderer::FindUnder(size_t first, const SDL_Rect& area) {
  if (first >= cache_.last().size()) return nullptr;
  const engine::Node* node = cache_.last()[first].node;
  for (Under& u : unders_) {
    SDL_Rect in;
    if (u.node != node || !SDL_IntersectRect(&u.area, &area, &in) || !SDL_RectEquals(&in, &area)) continue;
    // Its area's items under the moving one, as they are now: the same nodes with the same looks draw
    // the same pixels.
    if (UnderDigest(first, u.area) != u.digest) continue;
    u.used = ++draws_;
    return &u;
  }
  return nullptr;
}

void Renderer::KeepUnder(size_t first, const SDL_Rect& area) {
  if (first >= cache_.last().size() || area.w <= 0 || area.h <= 0 || SDL_BYTESPERPIXEL(restFormat_) != 4)
    return;
  readBack_.resize(static_cast<size_t>(area.w) * area.h);
  if (SDL_RenderReadPixels(renderer_, &area, restFormat_, readBack_.data(), area.w * 4) != 0) return;
  Under* slot = nullptr;
  const engine::Node* node = cache_.last()[first].node;
  for (Under& u : unders_) {
    if (u.node == node) slot = &u;  // the same item's older picture gives way
  }
  if (!slot && unders_.size() < kUnders) slot = &unders_.emplace_back();
  if (!slot) {
    slot = &*std::min_element(unders_.begin(), unders_.end(),
                              [](const Under& a, const Under& b) { return a.used < b.used; });
  }
  if (slot->texture && (slot->area.w != area.w || slot->area.h != area.h)) {
    SDL_DestroyTexture(slot->texture);
    slot->texture = nullptr;
  }
  if (!slot->texture) {
    slot->texture = SDL_CreateTexture(renderer_, restFormat_, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    if (!slot->texture) {
      slot->node = nullptr;
      return;
    }
    SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(slot->texture, nullptr, readBack_.data(), area.w * 4);
  slot->node = node;
  slot->area = area;
  slot->digest = UnderDigest(first, area);
  slot->used = ++draws_;
}

void Renderer::ForgetUnders() {
  for (Under& u : unders_) {
    if (u.texture) SDL_DestroyTexture(u.texture);
  }
  unders_.clear();
}

// Repaints everything from the committed list. The clip is lifted before the clear and clip_ is
// invalidated after it, so that the first item sets its own.
void Renderer::DrawAll() {
  stats_.regions = 1;
  stats_.pixels = static_cast<int64_t>(viewport_.w) * viewport_.h;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  clip_ = SDL_Rect{0, 0, -1, -1};
  for (const DrawItem& item : cache_.last()) {
    // Items that Measure found to be invisible have empty bounds, and an empty rectangle never
    // intersects.
    if (!SDL_HasIntersection(&item.bounds, &item.clip)) continue;
    SetClip(item.clip);
    DrawOne(item);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::Prepare(engine::SceneManager& scenes, const app::ParticleField* particles) {
  CollectList(scenes, particles);
  MatchList();
}

void Renderer::CollectList(engine::SceneManager& scenes, const app::ParticleField* particles) {
  particles_ = particles;
  items_.clear();
  Transform2D canvas;
  // The keep-alive scene is collected second and so lies in front of the active one.
  for (engine::Scene* s : {&scenes.active(), &scenes.keepAlive()}) {
    for (size_t i = 0; i < s->roots().size(); ++i) Collect(*s->roots()[i], canvas, 1, viewport_);
  }
}

uint64_t Renderer::ListDigest() const {
  // Every drawn pixel comes from an item, and an item's look holds its place, clip and widgets: equal
  // lists draw equal pictures, whatever changed in the nodes that draw nothing.
  Digest d;
  // The viewport is included because moving or resizing it changes the picture even when no node
  // changed.
  d.Add(viewport_);
  d.Add(items_.size());
  for (const DrawItem& item : items_) {
    d.Add(item.node);
    d.Add(item.look);
  }
  return d.value();
}

void Renderer::MatchList() {
  cache_.Match(items_);
  for (DrawItem& item : items_) {
    // Measuring can look up sprites and lay out text, so it is limited to the items still flagged
    // as changed after the match.
    if (item.changed) Measure(item);
  }
}

// Depth first, with a node listed before its children so that they draw over it. Transform, alpha
// and clip are inherited: alpha 0.5 inside 0.5 gives 0.25. A node that is inactive, awaiting
// destruction or practically transparent takes its whole subtree out of the list.
void Renderer::Collect(const engine::Node& node, const Transform2D& parent, float alpha,
                       const SDL_Rect& clip) {
  if (!node.activeSelf() || node.IsDestroyPending()) return;
  const float a = alpha * node.alpha;
  // About half a step of an 8-bit alpha: 0.002 * 255 = 0.51.
  if (a <= 0.002f) return;
  const Transform2D t = ChildTransform(parent, node);
  const Rect r = engine::Layout::LocalRect(&node);
  if (node.image || node.fill || node.text || (node.particles && particles_)) {
    DrawItem item;
    item.node = &node;
    item.t = t;
    item.r = r;
    item.alpha = a;
    item.clip = clip;
    // The digest has to cover whatever the draw methods read. An input that is left out could
    // change without a redraw.
    Digest d;
    d.Add(a);
    d.Add(t.origin);
    d.Add(t.axisX);
    d.Add(t.axisY);
    d.Add4(r.x, r.y, r.w, r.h);
    d.Add(clip);
    // The same canvas position lands on other pixels when the scale changes.
    d.Add(scale_);
    d.AddWidgets(node);
    if (node.particles && particles_) {
      // Particles move without their node changing: their places, ages and sizes are part of the look.
      if (const app::ParticleField::Emitter* e = particles_->Find(&node)) {
        d.Add(e->particles.size());
        for (const app::Particle& p : e->particles) d.Add4(p.position.x, p.position.y, p.age, p.size);
      }
    }
    item.look = d.value();
    items_.push_back(item);
  }
  if (node.childCount() == 0) return;
  // A scroll view shows its content only inside its own rectangle.
  SDL_Rect inner = clip;
  if (node.scrollRect.has_value()) {
    // The clip is the pixel bounding box, so a turned scroll view clips to the upright box around
    // it. Nested views narrow the clip further, and an empty intersection skips all the children.
    const SDL_Rect bounds = PixelBounds(t, r);
    if (!SDL_IntersectRect(&bounds, &clip, &inner)) return;
  }
  for (size_t i = 0; i < node.childCount(); ++i) Collect(*node.child(i), t, a, inner);
}

void Renderer::Measure(DrawItem& item) {
  const engine::Node& node = *item.node;
  const Transform2D& t = item.t;
  const Rect r = item.r;
  const float a = item.alpha;
  const bool upright = AxisAligned(t);
  SDL_Rect box{0, 0, 0, 0};
  bool whole = false;
  // Two pixels of margin hold the rounding of positions and the anti-aliased edges.
  auto add = [&](SDL_Rect b) {
    b = {b.x - 2, b.y - 2, b.w + 4, b.h + 4};
    if (box.w <= 0)
      box = b;
    else
      SDL_UnionRect(&box, &b, &box);
  };
  if (const auto& img = node.image; img && !(img->color.a * a <= 0.002f && img->gradientTop.a <= 0)) {
    add(PixelBounds(t, r));
    const SpriteTexture* sprite = img->sprite.empty() ? nullptr : sprites_.Find(img->sprite);
    if (sprite) {
      // Only the upright copy made at its size on screen is a plain copy.
      const SpriteTexture* sized = nullptr;
      if (upright) {
        const Rect dst = SpriteRect(*img, *sprite, r);
        const int pw = static_cast<int>(std::lround(dst.w * t.axisX.Length() * scale_));
        const int ph = static_cast<int>(std::lround(dst.h * t.axisY.Length() * scale_));
        sized = img->overlay.empty() ? sprites_.GetScaled(img->sprite, pw, ph)
                                     : sprites_.GetComposite(img->sprite, img->overlay, pw, ph);
      }
      whole = whole || !sized || sized == sprite;
    } else {
      const SDL_Color bottom = ToSdl(img->color, a);
      const SDL_Color top = img->gradientTop.a > 0 ? ToSdl(img->gradientTop, a) : bottom;
      whole = whole || !ShapeCutsExactly(t, r, img->cornerRadius, SameColor(bottom, top));
    }
  }
  if (node.fill) {
    add(PixelBounds(t, r));
    whole = whole || !ShapeCutsExactly(t, r, node.fill->cornerRadius, true);
    Rect part = r;
    if (node.fill->horizontal)
      part.w = r.w * std::clamp(node.fill->amount, 0.0f, 1.0f);
    else
      part.h = r.h * std::clamp(node.fill->amount, 0.0f, 1.0f);
    if (part.w > 0 && part.h > 0) whole = whole || !ShapeCutsExactly(t, part, node.fill->cornerRadius, true);
  }
  if (node.text) {
    Rect dst;
    if (TextPlace(node, r, a, dst)) {
      add(PixelBounds(t, dst));
      whole = true;  // a texture stretched by the node's scale
    }
  }
  if (node.particles && particles_) {
    const app::ParticleField::Emitter* e = particles_->Find(&node);
    if (e && !e->particles.empty()) {
      // The particles' own squares (as DrawParticles places them), not the node's rectangle.
      float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
      for (const app::Particle& p : e->particles) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = p.size * (1 - 0.5f * life) * scale_ / 2;
        const Vec2 at = ToPixel(p.position);
        minX = std::min(minX, at.x - half);
        minY = std::min(minY, at.y - half);
        maxX = std::max(maxX, at.x + half);
        maxY = std::max(maxY, at.y + half);
      }
      const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
      add({x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0});
      whole = true;  // stretched copies of the disc or sprite
    }
  }
  SDL_Rect in{0, 0, 0, 0};
  if (box.w > 0) SDL_IntersectRect(&box, &item.clip, &in);
  item.bounds = in;
  item.wholeOnly = whole;
}

// The order is the stacking order within one node: the image lies behind the fill, then come text
// and particles.
void Renderer::DrawOne(const DrawItem& item) {
  const engine::Node& node = *item.node;
  if (node.image) DrawImage(node, item.t, item.r, item.alpha);
  if (node.fill) DrawFill(node, item.t, item.r, item.alpha);
  if (node.text) DrawText(node, item.t, item.r, item.alpha);
  if (node.particles && particles_) DrawParticles(node, item.alpha);
}

// Transforms all four corners, since any of them can be the outermost once the node is turned, and
// rounds outwards: 10.2 to 19.5 becomes x = 10, w = 10.
SDL_Rect Renderer::PixelBounds(const Transform2D& t, Rect r) const {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (Vec2 corner :
       {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
    Vec2 p = ToPixel(t.Apply(corner));
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
  return {x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0};
}

// Fits the sprite inside the rectangle, centred, when the aspect is to be kept. A square sprite in
// a 200 x 100 rectangle becomes 100 x 100, moved in by 50; in a 100 x 200 one the height shrinks
// instead.
Rect Renderer::SpriteRect(const engine::ImageWidget& img, const SpriteTexture& sprite, Rect r) {
  Rect dst = r;
  if (img.preserveAspect && sprite.width > 0 && sprite.height > 0) {
    float aspect = static_cast<float>(sprite.width) / sprite.height;
    if (r.w / r.h > aspect) {
      dst.w = r.h * aspect;
      dst.x = r.x + (r.w - dst.w) / 2;
    } else {
      dst.h = r.w / aspect;
      dst.y = r.y + (r.h - dst.h) / 2;
    }
  }
  return dst;
}

void Renderer::DrawImage(const engine::Node& node, const Transform2D& t, Rect r, float alpha) {
  const engine::ImageWidget& img = *node.image;
  if (img.color.a * alpha <= 0.002f && img.gradientTop.a <= 0) return;
  ++stats_.images;
  if (!img.sprite.empty()) {
    if (const SpriteTexture* sprite = sprites_.Find(img.sprite)) {
      const Rect dst = SpriteRect(img, *sprite, r);
      ++stats_.sprites;
      const SDL_Color mod = ToSdl(img.color, alpha);
      if (AxisAligned(t)) {
        // Upright sprites are drawn from a copy made at their size on screen (with the overlay already
        // on it): a plain copy, which the software renderer does several times faster than a scaled one.
        const float w = dst.w * t.axisX.Length() * scale_, h = dst.h * t.axisY.Length() * scale_;
        const int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
        const SpriteTexture* sized = img.overlay.empty()
                                         ? sprites_.GetScaled(img.sprite, pw, ph)
                                         : sprites_.GetComposite(img.sprite, img.overlay, pw, ph);
        if (sized && sized != sprite) {
          Vec2 c = ToPixel(t.Apply(dst.Center()));
          SDL_SetTextureColorMod(sized->texture, mod.r, mod.g, mod.b);
          SDL_SetTextureAlphaMod(sized->texture, mod.a);
          SDL_Rect at{static_cast<int>(std::lround(c.x - pw / 2.0f)),
                      static_cast<int>(std::lround(c.y - ph / 2.0f)), pw, ph};
          SDL_RenderCopy(renderer_, sized->texture, nullptr, &at);
          return;
        }
      }
      // Turned or stretched: drawn from the file's own full-size picture.
      if (const SpriteTexture* full = sprites_.Get(img.sprite)) DrawTexture(full->texture, t, dst, mod);
      if (!img.overlay.empty()) {
        if (const SpriteTexture* top = sprites_.Get(img.overlay)) DrawTexture(top->texture, t, dst, mod);
      }
      return;
    }
  }
  SDL_Color bottom = ToSdl(img.color, alpha);
  SDL_Color top = img.gradientTop.a > 0 ? ToSdl(img.gradientTop, alpha) : bottom;
  FillShape(t, r, img.cornerRadius, bottom, top);
}

// Draws the background over the full rectangle and the filled part above it. The part keeps the
// rectangle's origin, so it grows from the left or, as y runs upwards, from the bottom: amount
// 0.25 of a width of 200 covers the first 50.
void Renderer::DrawFill(const engine::Node& node, const Transform2D& t, Rect r, float alpha) {
  const engine::FillWidget& f = *node.fill;
  ++stats_.fills;
  if (f.background.a > 0) {
    SDL_Color bg = ToSdl(f.background, alpha);
    FillShape(t, r, f.cornerRadius, bg, bg);
  }
  float amount = std::clamp(f.amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  Rect part = r;
  if (f.horizontal)
    part.w = r.w * amount;
  else
    part.h = r.h * amount;
  SDL_Color c = ToSdl(f.color, alpha);
  FillShape(t, part, f.cornerRadius, c, c);
}

// Shared by Measure and DrawText so that the measured and the drawn place agree. On null, dst is
// left untouched and nothing is to be drawn: the text is empty, transparent, under two pixels high
// or has no texture.
const TextTexture* Renderer::TextPlace(const engine::Node& node, Rect r, float alpha, Rect& dst) {
  const engine::TextWidget& w = *node.text;
  if (w.text.empty() || w.color.a * alpha <= 0.002f) return nullptr;
  // Rendered at the viewport's scale only; the node's own scale stretches the texture, so scale
  // animations reuse one texture.
  int px = static_cast<int>(std::lround(w.fontSize * scale_));
  if (px < 2) return nullptr;
  // A wrap width of 0 stands for text that is not wrapped.
  int wrap = w.wrap ? static_cast<int>(std::lround(r.w * scale_)) : 0;
  const TextTexture* tex = text_.Get(w.text, px, w.bold, wrap, HorizontalOf(w.align), w.lineSpacing);
  if (!tex) return nullptr;
  // Back to canvas units, so that DrawTexture's multiplication by scale_ restores the texture's
  // own size when the transform does not scale.
  float tw = tex->width / scale_, th = tex->height / scale_;
  LineAlign h = HorizontalOf(w.align);
  int v = VerticalOf(w.align);
  // Text larger than the rectangle is not shrunk. Centred text 300 wide in a rectangle of 200
  // starts 50 to its left. Top alignment uses r.y + r.h because y runs upwards.
  dst = Rect{h == LineAlign::Left    ? r.x
             : h == LineAlign::Right ? r.x + r.w - tw
                                     : r.x + (r.w - tw) / 2,
             v > 0   ? r.y + r.h - th
             : v < 0 ? r.y
                     : r.y + (r.h - th) / 2,
             tw, th};
  return tex;
}

void Renderer::DrawText(const engine::Node& node, const Transform2D& t, Rect r, float alpha) {
  Rect dst;
  const TextTexture* tex = TextPlace(node, r, alpha, dst);
  if (!tex) return;
  ++stats_.texts;
  DrawTexture(tex->texture, t, dst, ToSdl(node.text->color, alpha));
}

// Particle positions are already in canvas units, so the node's transform does not apply here; the
// node contributes only its alpha, colour and sprite.
void Renderer::DrawParticles(const engine::Node& node, float alpha) {
  const app::ParticleField::Emitter* e = particles_->Find(&node);
  if (!e || e->particles.empty()) return;
  const engine::ParticlesWidget& w = *node.particles;
  SDL_Texture* tex = nullptr;
  if (!w.sprite.empty()) {
    if (const SpriteTexture* s = sprites_.Get(w.sprite)) tex = s->texture;
  }
  // Used both when no sprite is named and when the named one is unavailable.
  if (!tex) tex = shapes_.Disc(16);
  if (!tex) return;
  SDL_Color c = ToSdl(w.color, alpha);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  for (const app::Particle& p : e->particles) {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.size * (1 - 0.5f * life) * scale_;
    Vec2 at = ToPixel(p.position);
    // Fades linearly while shrinking: alpha 200 at a quarter of the life becomes 150. The colour
    // is the same for the whole emitter and is set once before the loop.
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(c.a * (1 - life)));
    SDL_FRect dst{at.x - size / 2, at.y - size / 2, size, size};
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    ++stats_.particles;
  }
}

// Draws a texture over a node-space rectangle. Upright nodes take the plain scaled copy; others
// are built from transformed corners, which also handles mirroring and skew.
void Renderer::DrawTexture(SDL_Texture* texture, const Transform2D& t, Rect r, SDL_Color mod) {
  float sx = t.axisX.Length(), sy = t.axisY.Length();
  if (sx <= 0 || sy <= 0) return;
  Vec2 c = ToPixel(t.Apply(r.Center()));
  float w = r.w * sx * scale_, h = r.h * sy * scale_;
  SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(texture, mod.a);
  SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  if (AxisAligned(t)) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return;
  }
  // Turned or mirrored: a textured quad. (SDL_RenderCopyEx would rotate a copy of the whole texture on
  // every call in the software renderer, several times slower.)
  auto corner = [&](float lx, float ly, float u, float v) {
    Vec2 p = ToPixel(t.Apply({lx, ly}));
    SDL_Vertex out;
    out.position = {p.x, p.y};
    out.color = mod;
    out.tex_coord = {u, v};
    return out;
  };
  // The v coordinate is 1 along the bottom edge because texture rows run downwards.
  // SDL_RenderGeometry ignores the texture's tint, so the vertices carry mod themselves.
  SDL_Vertex v[4] = {corner(r.x, r.y, 0, 1), corner(r.x + r.w, r.y, 1, 1), corner(r.x + r.w, r.y + r.h, 1, 0),
                     corner(r.x, r.y + r.h, 0, 0)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

// Works out the corner sizes shared by FillShape and ShapeCutsExactly. For a shape that is not
// upright only rl and discPx are computed, and the pixel edges must not be used.
Renderer::Corners Renderer::ShapeCorners(const Transform2D& t, Rect r, float radius) const {
  Corners k;
  const float unitX = t.axisX.Length() * scale_, unitY = t.axisY.Length() * scale_;
  // Limited to half of either side so that opposite corners cannot overlap: radius 20 on 100 x 30
  // becomes 15.
  k.rl = std::min({std::max(radius, 0.0f), r.w / 2, r.h / 2});
  k.discPx = static_cast<int>(std::lround(k.rl * std::min(unitX, unitY)));
  // A radius that rounds to less than one pixel is drawn as a sharp corner.
  if (k.discPx < 1) k.rl = 0;
  if (!AxisAligned(t)) return k;
  // The node's top-left and bottom-right in pixels: the top is r.y + r.h because of the flipped y.
  Vec2 f0 = ToPixel(t.Apply({r.x, r.y + r.h})), f1 = ToPixel(t.Apply({r.x + r.w, r.y}));
  k.x0 = static_cast<int>(std::lround(f0.x));
  k.y0 = static_cast<int>(std::lround(f0.y));
  k.x1 = static_cast<int>(std::lround(f1.x));
  k.y1 = static_cast<int>(std::lround(f1.y));
  // Limited again after rounding: a shape 9 pixels wide allows at most 4 per corner.
  k.rx = std::min(static_cast<int>(std::lround(k.rl * unitX)), (k.x1 - k.x0) / 2);
  k.ry = std::min(static_cast<int>(std::lround(k.rl * unitY)), (k.y1 - k.y0) / 2);
  if (k.rx < 1 || k.ry < 1) k.rx = k.ry = 0;
  return k;
}

// True when the shape is upright and its pieces are unscaled, so that a clipped redraw matches a
// full one. Gradients qualify because they are built row by row. With rl = 8 and 2 by 1 pixels per
// unit, the disc has radius 8 but rx is 16, so a flat shape fails.
bool Renderer::ShapeCutsExactly(const Transform2D& t, Rect r, float radius, bool flat) const {
  if (!AxisAligned(t)) return false;  // triangles
  const Corners k = ShapeCorners(t, r, radius);
  // Flat rounded shapes copy the disc's quadrants into the corners: scaled unless the sizes agree.
  return k.rl == 0 || !flat || k.rx == 0 || (k.rx == k.discPx && k.ry == k.discPx);
}

void Renderer::FillShape(const Transform2D& t, Rect r, float radius, SDL_Color bottom, SDL_Color top) {
  if (r.w <= 0 || r.h <= 0) return;
  const Corners k = ShapeCorners(t, r, radius);
  const float rl = k.rl;
  const int discPx = k.discPx;

  auto vertex = [&](float lx, float ly, float u, float v) {
    Vec2 p = ToPixel(t.Apply({lx, ly}));
    SDL_Vertex out;
    out.position = {p.x, p.y};
    out.color = Mix(bottom, top, (ly - r.y) / r.h);
    out.tex_coord = {u, v};
    return out;
  };

  if (rl == 0 && !(AxisAligned(t) && !SameColor(bottom, top))) {
    // (An upright gradient without corners is drawn by rows below: triangles are slow in software.)
    if (AxisAligned(t) && SameColor(bottom, top)) {
      Vec2 p0 = ToPixel(t.Apply({r.x, r.y + r.h}));
      Vec2 p1 = ToPixel(t.Apply({r.x + r.w, r.y}));
      SDL_FRect rect{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
      SDL_SetRenderDrawBlendMode(renderer_, bottom.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, bottom.r, bottom.g, bottom.b, bottom.a);
      SDL_RenderFillRectF(renderer_, &rect);
      return;
    }
    SDL_Vertex v[4] = {vertex(r.x, r.y, 0, 0), vertex(r.x + r.w, r.y, 0, 0),
                       vertex(r.x + r.w, r.y + r.h, 0, 0), vertex(r.x, r.y + r.h, 0, 0)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    return;
  }

  // Nine patches: the corners are the quadrants of an anti-aliased disc, the rest its opaque middle.
  SDL_Texture* disc = rl > 0 ? shapes_.Disc(discPx) : nullptr;
  if (rl > 0 && !disc) return;
  if (AxisAligned(t)) {
    // Upright (most buttons and panels): four corner copies and three bands, which the software renderer
    // draws much faster and more exactly than textured triangles. A vertical gradient colours the bands
    // by height and each corner by the height of its middle.
    // Whole pixels, so that the pieces tile exactly: overlaps would show on translucent colours.
    const int x0 = k.x0, y0 = k.y0, x1 = k.x1, y1 = k.y1, rx = k.rx, ry = k.ry;
    const bool flat = SameColor(bottom, top);
    auto colorAt = [&](float py) {
      return flat || y1 == y0 ? bottom : Mix(bottom, top, (y1 - py) / static_cast<float>(y1 - y0));
    };
    const SDL_Rect quads[4] = {{0, 0, discPx, discPx},
                               {discPx, 0, discPx, discPx},
                               {0, discPx, discPx, discPx},
                               {discPx, discPx, discPx, discPx}};
    const SDL_Rect spots[4] = {
        {x0, y0, rx, ry}, {x1 - rx, y0, rx, ry}, {x0, y1 - ry, rx, ry}, {x1 - rx, y1 - ry, rx, ry}};
    if (rx > 0 && flat) {
      for (int i = 0; i < 4; ++i) {
        SDL_Color c = colorAt(spots[i].y + spots[i].h * 0.5f);
        SDL_SetTextureColorMod(disc, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(disc, c.a);
        SDL_RenderCopy(renderer_, disc, &quads[i], &spots[i]);
      }
    }
    const SDL_Rect bands[3] = {{x0 + rx, y0, x1 - x0 - 2 * rx, ry},
                               {x0, y0 + ry, x1 - x0, y1 - y0 - 2 * ry},
                               {x0 + rx, y1 - ry, x1 - x0 - 2 * rx, ry}};
    if (flat) {
      SDL_SetRenderDrawBlendMode(renderer_, bottom.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, bottom.r, bottom.g, bottom.b, bottom.a);
      for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0)
          SDL_RenderFillRect(renderer_, &band);  // an empty rect may still draw a line
      }
      return;
    }
    // A gradient: one span per pixel row, inset along the corner curve, with the partly covered end
    // pixels blended by their coverage (the corner discs above are drawn over by nothing here).
    const bool opaque = bottom.a == 255 && top.a == 255;
    // Rows outside the clip draw nothing: skip them (a redrawn region is often a few rows of a tall one).
    const int rowFrom = std::max(y0, clip_.y), rowTo = std::min(y1, clip_.y + clip_.h);
    // Neighbouring rows with the same span and colour (a tall gradient keeps a colour for several rows)
    // are filled as one rectangle: the same pixels, with one call to the renderer instead of many.
    SDL_Rect run{0, 0, 0, 0};
    SDL_Color runColor{};
    auto flush = [&] {
      if (run.h <= 0) return;
      SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, runColor.r, runColor.g, runColor.b, runColor.a);
      SDL_RenderFillRect(renderer_, &run);
      run.h = 0;
    };
    for (int py = rowFrom; py < rowTo; ++py) {
      const float cy = py + 0.5f;
      float inset = 0;
      if (rx > 0) {
        float d = cy < y0 + ry ? (y0 + ry) - cy : cy > y1 - ry ? cy - (y1 - ry) : 0;
        if (d > 0) {
          float k = std::min(1.0f, d / ry);
          inset = rx - rx * std::sqrt(std::max(0.0f, 1 - k * k));
        }
      }
      const float left = x0 + inset, right = x1 - inset;
      if (right <= left) continue;
      SDL_Color c = colorAt(cy);
      const int full0 = static_cast<int>(std::ceil(left)), full1 = static_cast<int>(std::floor(right));
      if (full1 > full0) {
        if (run.h > 0 && run.y + run.h == py && run.x == full0 && run.w == full1 - full0 &&
            SameColor(runColor, c)) {
          ++run.h;
        } else {
          flush();
          run = SDL_Rect{full0, py, full1 - full0, 1};
          runColor = c;
        }
      }
      // The end pixels lie outside every row's span, so drawing them before their row's fill changes
      // no pixel.
      auto edge = [&](int px, float coverage) {
        if (coverage <= 0.01f) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, static_cast<Uint8>(c.a * std::min(1.0f, coverage)));
        SDL_RenderDrawPoint(renderer_, px, py);
      };
      edge(full0 - 1, full0 - left);
      if (full1 >= full0) edge(full1, right - full1);
    }
    flush();
    return;
  }
  const float xs[4] = {r.x, r.x + rl, r.x + r.w - rl, r.x + r.w};
  const float ys[4] = {r.y, r.y + rl, r.y + r.h - rl, r.y + r.h};
  const float us[4] = {0, 0.5f, 0.5f, 1};
  const float vs[4] = {1, 0.5f, 0.5f, 0};  // texture rows run downwards, node y upwards
  SDL_Vertex v[16];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) v[j * 4 + i] = vertex(xs[i], ys[j], us[i], vs[j]);
  }
  int idx[54];
  int n = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
      for (int k : {a, b, c, a, c, d}) idx[n++] = k;
    }
  }
  SDL_SetTextureColorMod(disc, 255, 255, 255);
  SDL_SetTextureAlphaMod(disc, 255);
  SDL_RenderGeometry(renderer_, disc, v, 16, idx, n);
}

}  // namespace frontend
