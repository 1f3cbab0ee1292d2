// The real main scene drawn as the phone shows it, for the picture tests of the screens' looks: the
// screen-flow fixture (templates, packs, stores) with the front-end's software renderer on a 720 x 1280
// surface and the generated assets. Pixels are read in screen coordinates (y down, as in a screenshot),
// and colours are compared the way WCAG does (relative luminance, contrast ratio).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/core/ParticleField.h"
#include "app/frontend/Renderer.h"
#include "app/frontend/SdlContext.h"
#include "tests/game/ScreensFixture.h"

namespace looks {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// WCAG relative luminance of an sRGB colour, 0 (black) .. 1 (white).
double Luminance(Rgb c);
// WCAG contrast ratio, 1 .. 21.
double Contrast(Rgb a, Rgb b);

// A box of screen pixels, x1/y1 exclusive; empty when nothing was found.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  double CentreX() const { return (x0 + x1) / 2.0; }
  double CentreY() const { return (y0 + y1) / 2.0; }
};

// A copy of a drawn frame, to compare with what is drawn after it; both pictures are kept for a look when
// they differ.
class FrameCopy {
 public:
  FrameCopy();
  ~FrameCopy();
  FrameCopy(const FrameCopy&) = delete;
  FrameCopy& operator=(const FrameCopy&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  void Keep(const SDL_Surface* frame);
  // Empty when `frame` shows the same pixels as the kept one; else how many differ and where, with the
  // kept picture saved as `dir`/`stage`-`keptName`.png and `frame` as `dir`/`stage`-`frameName`.png.
  std::string Differences(SDL_Surface* frame, SDL_Renderer* frameRenderer, const std::string& dir,
                          const std::string& stage, const std::string& keptName,
                          const std::string& frameName) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

class LooksFixture : public ScreensFixture {
 protected:
  LooksFixture();
  ~LooksFixture() override;

  // Lays out the grids and draws the scene as it is now (particles advanced by `particleSeconds` first),
  // keeping the picture
  // in test-output/looks/<name>.png for a look. Screen boxes read after it see the laid-out grids.
  void Draw(const std::string& name, float particleSeconds = 0);
  Rgb At(int x, int y) const;
  // The box of the pixels inside `area` whose contrast with `against` is at least `minContrast`.
  Box InkBox(Box area, Rgb against, double minContrast) const;
  // How many pixels inside `area` have a contrast of at least `minContrast` with `against`.
  int CountContrasting(Box area, Rgb against, double minContrast) const;
  // The node's rectangle on the screen, in pixels (y down).
  Box ScreenBox(const std::string& path) const;
  static Box ScreenBox(engine::Node* node);

  // Home -> modes (and, with a mode, -> that mode's levels), each screen shown and settled.
  void OpenModes();
  void OpenLevels(int modeId);

  std::unique_ptr<frontend::SdlContext> sdl;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<frontend::Renderer> renderer;
  app::ParticleField particles;
};

}  // namespace looks
