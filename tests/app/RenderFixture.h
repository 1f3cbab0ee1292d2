// Shared fixture of the front-end's drawing tests: a headless TestHost, SDL_ttf/SDL_image started, a
// software renderer on a 720 x 1280 surface (one canvas unit per pixel) and a sprite folder with a
// generated test sprite. Pixel reads use canvas coordinates (y up).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/core/ParticleField.h"
#include "app/frontend/Renderer.h"
#include "app/frontend/SdlContext.h"
#include "tests/support/TestHost.h"

namespace apptest {

struct Rgb {
  int r, g, b;
};

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes a surface and renderer of this size (the default is the canvas size).
  void MakeTarget(int w, int h);
  void Draw(const app::ParticleField* particles = nullptr);
  // The pixel at canvas coordinates (y up) when the viewport is the whole canvas.
  Rgb At(float x, float y) const;
  Rgb AtPixel(int px, int py) const;
  // Pixels in a canvas rectangle that differ from `background` by more than `tolerance` per channel.
  int CountDiffering(float x, float y, float w, float h, Rgb background, int tolerance = 24) const;

  std::unique_ptr<testing_support::TestHost> host;
  std::unique_ptr<frontend::SdlContext> sdl;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<frontend::Renderer> renderer;
  std::filesystem::path spriteDir;
};

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 6);

}  // namespace apptest
