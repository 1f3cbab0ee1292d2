#include "game/screens/CanvasBannerFit.h"

#include <algorithm>

#include "engine/scene/Node.h"

void CanvasBannerFit::Update() {
  const engine::PlatformInfo::AdStrips strips = engine::PlatformInfo::BannerStrips();
  if (strips == applied_) return;
  applied_ = strips;
  const float left = std::max(kCanvasHeight * 0.5f, kCanvasHeight - strips.top - strips.bottom);
  const float scale = left / kCanvasHeight;
  engine::Node* canvas = node();
  canvas->localScale = {scale, scale};
  // Scaled about its centre, the canvas then moves into the middle of the free band.
  canvas->rect.anchoredPosition.y = (strips.bottom - strips.top) * 0.5f;
}
