#include "app/frontend/FrameCache.h"

#include <algorithm>

namespace frontend {
namespace {

int64_t Area(const SDL_Rect& r) {
  return static_cast<int64_t>(r.w) * r.h;
}

bool Inside(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Beyond this many regions one bounding rectangle is drawn instead (cheaper than many small ones).
constexpr size_t kMaxRegions = 48;
// Two regions are drawn as one when their union wastes no more than this many pixels.
constexpr int64_t kMergeSlack = 48 * 48;

}  // namespace

void FrameCache::Reset() {
  valid_ = false;
  last_.clear();
}

void FrameCache::Match(std::vector<DrawItem>& items) {
  lastKept_.assign(last_.size(), 0);
  if (!valid_) return;
  auto keep = [&](DrawItem& item, size_t j) {
    const DrawItem& old = last_[j];
    item.bounds = old.bounds;
    item.wholeOnly = old.wholeOnly;
    item.changed = false;
    item.rested = std::min(old.rested + 1, 1 << 20);
    lastKept_[j] = 1;
  };
  bool sameNodes = items.size() == last_.size();
  for (size_t i = 0; sameNodes && i < items.size(); ++i) sameNodes = items[i].node == last_[i].node;
  if (sameNodes) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].look == last_[i].look) keep(items[i], i);
    }
    return;
  }
  // Nodes came, went or changed places: a node is kept only while the kept ones stay in their old order,
  // so every pixel outside the changed regions is drawn by the same nodes in the same order as before.
  index_.clear();
  for (size_t j = 0; j < last_.size(); ++j) index_.emplace(last_[j].node, j);
  bool any = false;
  size_t lastKept = 0;
  for (DrawItem& item : items) {
    auto it = index_.find(item.node);
    if (it == index_.end() || last_[it->second].look != item.look) continue;
    if (any && it->second <= lastKept) continue;
    keep(item, it->second);
    lastKept = it->second;
    any = true;
  }
}

std::vector<SDL_Rect> FrameCache::Commit(std::vector<DrawItem>& items, SDL_Rect viewport) {
  const bool whole = !valid_ || !SDL_RectEquals(&viewport, &viewport_);
  dirty_.clear();
  if (!whole) {
    auto add = [&](const SDL_Rect& r) {
      SDL_Rect in;
      if (SDL_IntersectRect(&r, &viewport, &in)) dirty_.push_back(in);
    };
    for (size_t j = 0; j < last_.size(); ++j) {
      if (!lastKept_[j]) add(last_[j].bounds);
    }
    for (const DrawItem& item : items) {
      if (item.changed) add(item.bounds);
    }
    Merge(dirty_);
    // A region that cuts through a scaled copy grows to hold all of it (and may then meet others).
    for (int round = 0; round < 8; ++round) {
      bool grown = false;
      for (SDL_Rect& d : dirty_) {
        for (const DrawItem& item : items) {
          if (item.wholeOnly && SDL_HasIntersection(&item.bounds, &d) && !Inside(d, item.bounds)) {
            SDL_Rect u;
            SDL_UnionRect(&d, &item.bounds, &u);
            SDL_IntersectRect(&u, &viewport, &d);
            grown = true;
          }
        }
      }
      if (!grown) break;
      Merge(dirty_);
    }
  }
  int64_t area = 0;
  for (const SDL_Rect& d : dirty_) area += Area(d);
  if (whole || area * 5 > Area(viewport) * 3) dirty_.assign(1, viewport);
  valid_ = true;
  viewport_ = viewport;
  last_.swap(items);
  return dirty_;
}

void FrameCache::Merge(std::vector<SDL_Rect>& rects) {
  std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
  if (rects.size() > 4 * kMaxRegions) {
    // Too many to pair up cheaply (a whole board moving): their bounding rectangle.
    SDL_Rect u = rects.front();
    for (const SDL_Rect& r : rects) SDL_UnionRect(&u, &r, &u);
    rects.assign(1, u);
    return;
  }
  bool merged = true;
  while (merged && rects.size() > 1) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        SDL_Rect u;
        SDL_UnionRect(&rects[i], &rects[j], &u);
        if (SDL_HasIntersection(&rects[i], &rects[j]) ||
            Area(u) <= Area(rects[i]) + Area(rects[j]) + kMergeSlack) {
          rects[i] = u;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > kMaxRegions) {
    SDL_Rect u = rects.front();
    for (const SDL_Rect& r : rects) SDL_UnionRect(&u, &r, &u);
    rects.assign(1, u);
  }
}

}  // namespace frontend
