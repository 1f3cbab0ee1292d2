// Keeps the game's screens clear of banner ads: while a banner takes a strip at the top or bottom of
// the screen, the canvas keeps its full width and loses the strip's height (a phone's shorter view):
// the screens, laid out by their anchors, fill what is left (the game screen fits its board into it);
// full size again when the banner goes. Sits on the main scene's canvas and on the services' canvas;
// main thread.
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
