#include "tests/app/LooksFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/frontend/Screenshot.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GridLayout.h"
#include "engine/scene/Layout.h"

namespace looks {

double Luminance(Rgb c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The order of the colours does not matter; black and white give 1.05 / 0.05 = 21.
double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Uses EXPECT, as a constructor cannot return from a fatal ASSERT. After a failure renderer stays
// null, which Draw checks first.
LooksFixture::LooksFixture() {
  sdl = std::make_unique<frontend::SdlContext>(0);
  EXPECT_TRUE(sdl->ok()) << sdl->error();
  surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  sdlRenderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  EXPECT_NE(sdlRenderer, nullptr) << SDL_GetError();
  if (!sdlRenderer) return;
  renderer = std::make_unique<frontend::Renderer>(
      sdlRenderer,
      std::vector<std::filesystem::path>{engine::Paths::AssetsDir(), engine::Paths::ResourcesDir()});
  renderer->SetViewport(frontend::Renderer::FitCanvas(720, 1280));
}

LooksFixture::~LooksFixture() {
  // Users go before what they use: the renderer, its SDL renderer, the surface drawn on, then SDL
  // itself.
  renderer.reset();
  if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
  if (surface) SDL_FreeSurface(surface);
  sdl.reset();
}

void LooksFixture::Draw(const std::string& name, float particleSeconds) {
  ASSERT_NE(renderer, nullptr);
  // Whole steps of 1/60 s, rounded up: 0.04 s runs three frames, and 0 runs none.
  for (float t = 0; t < particleSeconds; t += 1.0f / 60) {
    host.RunFrames(1);
    particles.Advance(host.runtime().scenes(), 1.0f / 60);
  }
  // As the front-end does before every picture: grids place their cells.
  engine::GridLayout::ApplyAll(host.runtime().scenes());
  renderer->DrawFrame(host.runtime().scenes(), &particles);
  const auto file =
      std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "test-output" / "looks" / (name + ".png");
  std::string why;
  EXPECT_TRUE(frontend::Screenshot::Save(sdlRenderer, nullptr, file, why)) << why;
}

Rgb LooksFixture::At(int x, int y) const {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {-1, -1, -1};
  // The pitch is in bytes and a pixel has four, so pitch / 4 is the row length in pixels.
  const Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

Box LooksFixture::InkBox(Box area, Rgb against, double minContrast) const {
  // Starts inside out, so the first hit sets all four sides and no hit leaves it Empty(). For an
  // area of 0..10 it is {10, 10, 0, 0}, and a pixel at (3, 4) makes it {3, 4, 4, 5}.
  Box found{area.x1, area.y1, area.x0, area.y0};
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) {
      if (Contrast(At(x, y), against) < minContrast) continue;
      found.x0 = std::min(found.x0, x);
      found.y0 = std::min(found.y0, y);
      found.x1 = std::max(found.x1, x + 1);
      found.y1 = std::max(found.y1, y + 1);
    }
  return found;
}

int LooksFixture::CountContrasting(Box area, Rgb against, double minContrast) const {
  int n = 0;
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) n += Contrast(At(x, y), against) >= minContrast;
  return n;
}

Box LooksFixture::ScreenBox(engine::Node* node) {
  if (!node) return {};
  const engine::Transform2D to = engine::Layout::NodeToCanvas(node);
  const engine::Rect r = engine::Layout::LocalRect(node);
  // Two opposite corners, ordered by min and max below since the transform may swap them. Canvas y
  // 1000..1200 becomes screen y 80..280.
  const engine::Vec2 a = to.Apply({r.x, r.y}), b = to.Apply({r.x + r.w, r.y + r.h});
  // Canvas units are screen pixels here; the canvas's y grows upwards.
  return {static_cast<int>(std::lround(std::min(a.x, b.x))),
          static_cast<int>(std::lround(1280 - std::max(a.y, b.y))),
          static_cast<int>(std::lround(std::max(a.x, b.x))),
          static_cast<int>(std::lround(1280 - std::min(a.y, b.y)))};
}

Box LooksFixture::ScreenBox(const std::string& path) const {
  return ScreenBox(host.Find(path));
}

void LooksFixture::OpenModes() {
  PastLoginGift();
  Click("Canvas/UIHome/BtnPlay");
  host.RunSeconds(1);
}

void LooksFixture::OpenLevels(int modeId) {
  OpenModes();
  // Modes count from 1, ten to a page: mode 10 is on Page0, mode 11 on Page1.
  Click("Canvas/UIMenu/View/Row/Page" + std::to_string((modeId - 1) / 10) + "/Mode" + std::to_string(modeId));
  host.RunSeconds(1);
}

FrameCopy::FrameCopy() {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
}

FrameCopy::~FrameCopy() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void FrameCopy::Keep(const SDL_Surface* frame) {
  std::memcpy(surface_->pixels, frame->pixels, static_cast<size_t>(frame->pitch) * frame->h);
}

std::string FrameCopy::Differences(SDL_Surface* frame, SDL_Renderer* frameRenderer, const std::string& dir,
                                   const std::string& stage, const std::string& keptName,
                                   const std::string& frameName) const {
  const auto* kept = static_cast<const Uint32*>(surface_->pixels);
  const auto* now = static_cast<const Uint32*>(frame->pixels);
  const int stride = frame->pitch / 4;
  int differing = 0, x0 = frame->w, y0 = frame->h, x1 = -1, y1 = -1;
  for (int y = 0; y < frame->h; ++y) {
    for (int x = 0; x < frame->w; ++x) {
      if (kept[y * stride + x] == now[y * stride + x]) continue;
      ++differing;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (differing == 0) return {};
  std::string why;
  frontend::Screenshot::Save(renderer_, nullptr,
                             std::filesystem::path(dir) / (stage + "-" + keptName + ".png"), why);
  frontend::Screenshot::Save(frameRenderer, nullptr,
                             std::filesystem::path(dir) / (stage + "-" + frameName + ".png"), why);
  return std::to_string(differing) + " pixels, within x " + std::to_string(x0) + ".." + std::to_string(x1) +
         ", y " + std::to_string(y0) + ".." + std::to_string(y1) + "; pictures in " + dir;
}

}  // namespace looks
