// The desktop window that stands in for the phone's screen: resizable, HiDPI aware, with an SDL
// renderer (SDL's software renderer when asked, with no GL context made; else accelerated with vsync
// when there is one, falling back to software). The canvas is letter-boxed into
// the renderer's output; window coordinates of the mouse and touch map to canvas units here. Owned by
// the App. Main thread only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace frontend {

class Window {
 public:
  // width/height 0: a size that fits the display. ok() tells whether window and renderer exist.
  // software: draw with SDL's software renderer straight into the window's surface.
  Window(const std::string& title, int width, int height, bool software = false);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return window_ && renderer_; }
  const std::string& error() const { return error_; }
  SDL_Window* sdl() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  uint32_t id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

  // The output size in pixels and the canvas rectangle in it (call after a resize).
  void OutputSize(int& w, int& h) const;
  SDL_Rect CanvasViewport() const;
  // Window coordinates (points) and normalized touch coordinates to canvas units.
  engine::Vec2 WindowToCanvas(float x, float y) const;
  // The window point (points, origin top left) showing a canvas point: WindowToCanvas undone.
  engine::Vec2 CanvasToWindow(engine::Vec2 canvasPoint) const;
  engine::Vec2 TouchToCanvas(float nx, float ny) const;
  std::string RendererName() const;
  // Shows the frame drawn since the last present. SDL's software renderer draws into the window's own
  // surface, so only `changed` (output pixels; none: nothing) is sent to the screen; other renderers
  // present it whole.
  void Present(const std::vector<SDL_Rect>& changed);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
  bool softwareSurface_ = false;  // the renderer draws into the window's surface
};

}  // namespace frontend
