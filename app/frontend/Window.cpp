#include "app/frontend/Window.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/Renderer.h"
#include "engine/scene/Layout.h"

namespace frontend {

namespace {

int SoftwareDriverIndex() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software") return i;
  }
  // SDL_CreateRenderer reads -1 as "the first driver that fits the flags", so a missing name still
  // leaves it a choice.
  return -1;
}

}  // namespace

Window::Window(const std::string& title, int width, int height, bool software) {
  if (width <= 0 || height <= 0) {
    // Portrait, as tall as the display allows (with room for panels), never above the canvas size.
    width = 720;
    height = 1280;
    SDL_Rect usable;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    if (real && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < 1280 + 80) {
      height = std::max(480, usable.h - 80);
      width = height * 9 / 16;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
  // Without this SDL shows a software-drawn window through an OpenGL texture, loading the GL driver
  // the software choice means to avoid.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // In the browser the window is the page's canvas, sized by the page. SDL's software frames fill only
  // a canvas of the window's size in points, so the device's pixel ratio is for WebGL alone.
  if (software) flags &= ~SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  if (software) {
    renderer_ = SDL_CreateRenderer(window_, SoftwareDriverIndex(), SDL_RENDERER_SOFTWARE);
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) error_ = std::string("cannot make a renderer: ") + SDL_GetError();
  softwareSurface_ = renderer_ && RendererName() == "software";
}

Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::OutputSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

SDL_Rect Window::CanvasViewport() const {
  int w, h;
  OutputSize(w, h);
  return Renderer::FitCanvas(w, h);
}

// Goes from points to output pixels, then to canvas units. In a 360-point window with a 720-pixel
// output, x = 180 becomes pixel 360; the viewport's offset is then taken off and the rest divided
// by pixels per unit. y is flipped, since canvas y grows upward.
engine::Vec2 Window::WindowToCanvas(float x, float y) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  OutputSize(ow, oh);
  // HiDPI: the output has more pixels than the window has points.
  float px = x * ow / std::max(ww, 1), py = y * oh / std::max(wh, 1);
  SDL_Rect vp = Renderer::FitCanvas(ow, oh);
  engine::Vec2 canvas = engine::Layout::CanvasSize();
  float s = static_cast<float>(vp.w) / canvas.x;
  return {(px - vp.x) / s, canvas.y - (py - vp.y) / s};
}

engine::Vec2 Window::CanvasToWindow(engine::Vec2 c) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  OutputSize(ow, oh);
  SDL_Rect vp = Renderer::FitCanvas(ow, oh);
  engine::Vec2 canvas = engine::Layout::CanvasSize();
  float s = static_cast<float>(vp.w) / canvas.x;
  float px = vp.x + c.x * s, py = vp.y + (canvas.y - c.y) * s;
  return {px * std::max(ww, 1) / std::max(ow, 1), py * std::max(wh, 1) / std::max(oh, 1)};
}

engine::Vec2 Window::TouchToCanvas(float nx, float ny) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return WindowToCanvas(nx * ww, ny * wh);
}

void Window::Present(const std::vector<SDL_Rect>& changed) {
  if (softwareSurface_) {
    // SDL queues draw calls, so they must reach the surface before its rectangles are copied out.
    // If that copy fails, the whole frame is presented instead.
    SDL_RenderFlush(renderer_);
    if (changed.empty()) return;  // nothing on screen differs
    if (SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size())) == 0) return;
  }
  SDL_RenderPresent(renderer_);
}

std::string Window::RendererName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
  return "none";
}

}  // namespace frontend
