// Keeps the game's screens clear of banner ads: while a banner takes a strip at the top or bottom of
// the screen, the main canvas is scaled down evenly into what is left (as a phone's shorter view would
// be), and back to full size when the banner goes. Sits on the main scene's canvas; main thread.
#pragma once

#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Component.h"

class CanvasBannerFit : public engine::Component {
  ENGINE_COMPONENT(CanvasBannerFit, "CanvasBannerFit")

 public:
  // The canvas's height in canvas units (the design height of every screen).
  static constexpr float kCanvasHeight = 1280;

  void Update() override;

 private:
  engine::PlatformInfo::AdStrips applied_;
};
