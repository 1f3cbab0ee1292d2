/*
 * Places the active children of a node one after another along an axis. Arrange first measures
 * them, then resizes the node if fitContent is set, and last walks a cursor through the node's
 * rectangle, turning each child's edge into a pivot position. The y axis points up, so a column
 * starts at the top and its cursor goes down.
 */
#include "game/ui/BoxLayout.h"

#include <vector>

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"

void BoxLayout::Bind(engine::FieldBinder& b) {
  b.Value("horizontal", horizontal);
  b.Value("spacing", spacing);
  b.Value("paddingLeft", paddingLeft);
  b.Value("paddingRight", paddingRight);
  b.Value("paddingTop", paddingTop);
  b.Value("paddingBottom", paddingBottom);
  b.Value("fitContent", fitContent);
}

void BoxLayout::Arrange() {
  engine::Node* self = node();
  std::vector<engine::Node*> items;
  float total = 0;
  for (auto& c : self->children()) {
    // Inactive children take neither room nor spacing.
    if (!c->activeSelf()) continue;
    items.push_back(c.get());
    engine::Vec2 s = c->Size();
    total += horizontal ? s.x : s.y;
  }
  // Gaps lie only between items. The empty case is skipped because size() - 1 on an unsigned zero
  // would wrap to a huge number.
  if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);
  if (fitContent) {
    engine::Vec2 size = self->Size();
    if (horizontal)
      size.x = paddingLeft + total + paddingRight;
    else
      size.y = paddingTop + total + paddingBottom;
    self->SetSize(size);
  }
  // Read after the resize, so the positions below use the new size.
  engine::Rect r = engine::Layout::LocalRect(self);
  const float innerW = r.w - paddingLeft - paddingRight;
  const float innerH = r.h - paddingTop - paddingBottom;
  // In a row 300 wide with no paddings, two items of 50 and a spacing of 10 total 110, so the
  // cursor starts (300 - 110) / 2 = 95 from the left edge.
  float cursor = horizontal ? r.x + paddingLeft + (innerW - total) * 0.5f : r.y + r.h - paddingTop;
  for (engine::Node* c : items) {
    engine::Vec2 s = c->Size();
    engine::Vec2 pivot = c->rect.pivot;
    engine::Vec3 p = c->localPosition();
    if (horizontal) {
      p.x = cursor + s.x * pivot.x;
      p.y = r.y + paddingBottom + (innerH - s.y) * 0.5f + s.y * pivot.y;
      cursor += s.x + spacing;
    } else {
      p.x = r.x + paddingLeft + (innerW - s.x) * 0.5f + s.x * pivot.x;
      // The cursor is the item's top edge. With cursor 100, height 40 and pivot 0.5 the item goes
      // to y = 80, and with a spacing of 10 the next top edge is 50.
      p.y = cursor - s.y * (1 - pivot.y);
      cursor -= s.y + spacing;
    }
    c->SetLocalPosition(p);
  }
}
