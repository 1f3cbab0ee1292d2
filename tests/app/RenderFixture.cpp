/*
 * Gives each drawing test its own host, sprite folder and software-rendered surface, then reads
 * pixels back. SetUp writes the sprite before MakeTarget hands its folder to the renderer; a test
 * may call MakeTarget again for another size. At converts canvas points through the renderer,
 * while AtPixel reads the surface directly.
 */
#include "tests/app/RenderFixture.h"

#include <cstdlib>
#include <string>

namespace apptest {

::testing::AssertionResult Near(Rgb a, Rgb e, int tol) {
  // The tolerance is per channel and inclusive: with 6, a 249 passes for 255 and a 248 does not.
  if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << a.r << "," << a.g << "," << a.b << ") is not near ("
                                       << e.r << "," << e.g << "," << e.b << ")";
}

void RenderFixture::SetUp() {
  host = std::make_unique<testing_support::TestHost>();
  sdl = std::make_unique<frontend::SdlContext>(0);
  ASSERT_TRUE(sdl->ok()) << sdl->error();
  // A 16 x 16 sprite of four quadrants: white (upper left), red (upper right), green (lower left),
  // blue (lower right).
  spriteDir = host->dataDir() / "sprites";
  std::filesystem::create_directories(spriteDir / "test");
  SDL_Surface* q = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(q, nullptr);
  const Uint32 colours[4] = {0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      static_cast<Uint32*>(q->pixels)[y * q->pitch / 4 + x] = colours[(y / 8) * 2 + x / 8];
  ASSERT_EQ(IMG_SavePNG(q, (spriteDir / "test" / "quadrants.png").c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(q);
  MakeTarget(720, 1280);
}

void RenderFixture::MakeTarget(int w, int h) {
  // The old target is taken down from user to used, since the renderer draws through sdlRenderer
  // and that draws on surface.
  renderer.reset();
  if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
  if (surface) SDL_FreeSurface(surface);
  surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdlRenderer, nullptr) << SDL_GetError();
  renderer = std::make_unique<frontend::Renderer>(sdlRenderer, std::vector<std::filesystem::path>{spriteDir});
  renderer->SetViewport(frontend::Renderer::FitCanvas(w, h));
}

// Also runs after a SetUp that stopped at a failed ASSERT, hence the null checks. SDL's own
// shutdown comes after the objects made with it.
void RenderFixture::TearDown() {
  renderer.reset();
  if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
  if (surface) SDL_FreeSurface(surface);
  sdl.reset();
  host.reset();
}

void RenderFixture::Draw(const app::ParticleField* particles) {
  renderer->DrawFrame(host->runtime().scenes(), particles);
}

Rgb RenderFixture::AtPixel(int px, int py) const {
  // A point off the surface reads as -1 per channel, which CountDiffering counts against a white
  // background but, at the default tolerance, not against a black one.
  if (px < 0 || py < 0 || px >= surface->w || py >= surface->h) return {-1, -1, -1};
  Uint32 v = static_cast<const Uint32*>(surface->pixels)[py * surface->pitch / 4 + px];
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

Rgb RenderFixture::At(float x, float y) const {
  engine::Vec2 p = renderer->ToPixel({x, y});
  return AtPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

int RenderFixture::CountDiffering(float x, float y, float w, float h, Rgb bg, int tol) const {
  int n = 0;
  for (float cy = y; cy < y + h; cy += 1)
    for (float cx = x; cx < x + w; cx += 1) {
      // The half unit samples the middle of each one-unit cell, away from the edges where the cast
      // in At could land on a neighbour.
      Rgb p = At(cx + 0.5f, cy + 0.5f);
      if (std::abs(p.r - bg.r) > tol || std::abs(p.g - bg.g) > tol || std::abs(p.b - bg.b) > tol) ++n;
    }
  return n;
}

}  // namespace apptest
