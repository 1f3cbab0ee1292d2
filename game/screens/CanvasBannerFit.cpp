#include "game/screens/CanvasBannerFit.h"

#include <algorithm>

#include "engine/scene/Node.h"

void CanvasBannerFit::Update() {
  const engine::PlatformInfo::AdStrips strips = engine::PlatformInfo::BannerStrips();
  if (strips == applied_) return;
  applied_ = strips;
  // The full width stays; the banner's strips come off the height, as on a phone whose view is shorter
  // (never below half the design height). The canvas stretches over the screen, so its height is set
  // through its size delta and its middle moved into the middle of the free band.
  const float strip = strips.top + strips.bottom;
  const float taken = std::min(strip, kCanvasHeight * 0.5f);
  const float share = strip > 0 ? taken / strip : 0;
  engine::Node* canvas = node();
  canvas->localScale = {1, 1};
  canvas->rect.sizeDelta.y = -taken;
  canvas->rect.anchoredPosition.y = (strips.bottom - strips.top) * share * 0.5f;
}
