// What the Renderer drew into its output last: each drawn node's look (a digest of its place, alpha, clip
// and widgets) and the pixels it may have touched. Comparing a new frame's draw list with it gives the
// output regions whose pixels may differ, so only those are cleared and drawn again over the kept pixels.
// Owned by the Renderer; main thread, in the draw phase.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Layout.h"

namespace engine {
class Node;
}

namespace frontend {

// One node that draws something, in draw order, with what its drawing depends on.
struct DrawItem {
  const engine::Node* node = nullptr;
  engine::Transform2D t;  // the node's transform on the canvas
  engine::Rect r;         // its local rectangle
  float alpha = 1;        // inherited alpha
  SDL_Rect clip{};        // output pixels it may draw in (the viewport, or a scroll view's inside)
  uint64_t look = 0;      // digest of everything above and of its widgets
  SDL_Rect bounds{};      // output pixels it may touch (within clip); valid once measured
  // Its drawing scales a texture, which SDL samples differently when the copy is clipped: a redrawn
  // region that cuts through it grows to hold all of it.
  bool wholeOnly = false;
  bool changed = true;   // new, or different from the last frame
  int rested = 0;        // frames committed in a row with this look (0: new or changed this frame)
  bool resting = false;  // drawn from the Renderer's resting layer in this frame
};

class FrameCache {
 public:
  // Marks the items unchanged since the last commit (same node, same look, drawn in the same order
  // relative to the other kept ones) and gives them their old bounds and flags; the rest stay changed
  // and must be measured before Commit.
  void Match(std::vector<DrawItem>& items);
  // The regions (output pixels, inside `viewport`) that differ from the last commit, merged; the whole
  // viewport when most of it changed or nothing was committed for this viewport. Keeps `items` as the
  // new last frame (the vector is swapped out).
  std::vector<SDL_Rect> Commit(std::vector<DrawItem>& items, SDL_Rect viewport);
  // Forgets the last frame: the next Commit gives the whole viewport.
  void Reset();
  // The last committed frame's items, in draw order.
  const std::vector<DrawItem>& last() const { return last_; }

  // Merges overlapping or nearby rectangles in place (few rectangles left, each covering its inputs).
  static void Merge(std::vector<SDL_Rect>& rects);

 private:
  std::vector<DrawItem> last_;
  std::vector<SDL_Rect> dirty_;
  std::vector<uint8_t> lastKept_;  // per item of last_: matched by an item of the new frame
  std::unordered_map<const engine::Node*, size_t> index_;
  SDL_Rect viewport_{};
  bool valid_ = false;
};

}  // namespace frontend
