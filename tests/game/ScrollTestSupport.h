// Scenes for the paged-view tests: a viewport with a scroll view, a row of pages that hold list rows,
// and drags sent the way the front-end sends them (through the widget hooks, in canvas units).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/ui/ScrollRect.h"
#include "tests/support/TestHost.h"

namespace scroll_test {

// A node anchored at its parent's top-left corner, pivot top-left, at (x, y) below that corner.
inline engine::Node* TopLeft(engine::Node* parent, const std::string& name, engine::Vec2 size, float x = 0,
                             float y = 0) {
  engine::Node* n = parent->AddChild(name);
  n->rect.anchorMin = n->rect.anchorMax = {0, 1};
  n->rect.pivot = {0, 1};
  n->rect.sizeDelta = size;
  n->rect.anchoredPosition = {x, y, 0};
  return n;
}

// A list page: `rows` rows of the given height, each with a first child "Cell" (what visibility hides).
inline engine::Node* ListPage(engine::Node* row, const std::string& name, engine::Vec2 size, float x,
                              int rows, float rowHeight) {
  engine::Node* page = TopLeft(row, name, size, x, 0);
  for (int i = 0; i < rows; ++i) {
    engine::Node* r = TopLeft(page, "Row" + std::to_string(i), {size.x, rowHeight}, 0, -rowHeight * i);
    TopLeft(r, "Cell", {size.x, rowHeight});
  }
  return page;
}

class ScrollFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;
  ScrollFixture() : host(kFrame) {
    canvas = host.scene().CreateRoot("Canvas");
    // The viewport: 720 x 1000, centred on the canvas.
    view = canvas->AddChild("View");
    view->rect.sizeDelta = {720, 1000};
    view->scrollRect.emplace();
    view->scrollRect->horizontal = false;
    view->scrollRect->vertical = false;
  }
  ScrollRect* AddScrollRect() { return view->AddComponent<ScrollRect>(); }
  // Canvas point at (x, y) inside the viewport measured from its lower-left corner.
  engine::Vec2 At(float x, float y) { return {x, y + 140}; }

  void BeginDrag(engine::Vec2 p) { view->scrollRect->onBeginDrag(p); }
  void Drag(engine::Vec2 p) { view->scrollRect->onDrag(p); }
  void EndDrag(engine::Vec2 p) { view->scrollRect->onEndDrag(p); }
  // A drag from a to b in `steps` moves, one per frame, then released.
  void Swipe(engine::Vec2 a, engine::Vec2 b, int steps = 4) {
    BeginDrag(a);
    host.RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      Drag({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      host.RunFrames(1);
    }
    EndDrag(b);
  }

  // A drag whose first one-unit movement picks the axis (a controller forwards only what follows it),
  // then moves the content by `by`, released on the next frame.
  void DragContent(engine::Vec2 from, engine::Vec2 by) {
    const bool across = std::fabs(by.x) > std::fabs(by.y);
    const engine::Vec2 nudge =
        across ? engine::Vec2{by.x > 0 ? 1.0f : -1.0f, 0} : engine::Vec2{0, by.y > 0 ? 1.0f : -1.0f};
    BeginDrag(from);
    Drag(from + nudge);
    host.RunFrames(1);
    Drag(from + nudge + by);
    host.RunFrames(1);
    EndDrag(from + nudge + by);
  }

  testing_support::TestHost host;
  engine::Node* canvas = nullptr;
  engine::Node* view = nullptr;
};

}  // namespace scroll_test
