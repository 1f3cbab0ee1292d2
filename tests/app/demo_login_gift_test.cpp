// The demo's picture of the day's login gift is the gift as a player sees it: once its pulse has ended,
// with the day's mark ticked, equal to a first start's screen taken well after the gift came up.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/app/ProgramRun.h"

namespace apptest {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface LoadRgba(const std::filesystem::path& file) {
  Surface loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
  if (!loaded) return Surface(nullptr, SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// Pixels that differ between two pictures of one size.
long DifferingPixels(SDL_Surface* a, SDL_Surface* b) {
  long differ = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const Uint32*>(a->pixels) + y * (a->pitch / 4);
    const auto* rb = static_cast<const Uint32*>(b->pixels) + y * (b->pitch / 4);
    for (int x = 0; x < a->w; ++x) differ += ra[x] != rb[x];
  }
  return differ;
}

TEST(DemoLoginGift, TheDemosGiftPictureShowsTheDaysMarkAsAPlayerSeesIt) {
  const std::filesystem::path dir = MakeTestDir("mahjong-demo-gift-");
  ASSERT_FALSE(dir.empty());
  const std::vector<std::pair<std::string, std::string>> env = {
      {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}};
  ProgramResult demo = RunProgram(MahjongProgram(),
                                  {"--headless", "--demo", "--screenshot-dir", (dir / "demo").string()}, env);
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  // A first start left alone on the gift: its pulse is over and the day's mark shown.
  ProgramResult still = RunProgram(MahjongProgram(),
                                   {"--headless", "--data-dir", (dir / "data").string(), "--screenshot",
                                    (dir / "still.png").string(), "--after", "8"},
                                   env);
  ASSERT_EQ(still.exitCode, 0) << still.err;
  Surface shot = LoadRgba(dir / "demo" / "01-login-gift.png");
  Surface rest = LoadRgba(dir / "still.png");
  ASSERT_TRUE(shot && rest) << IMG_GetError();
  ASSERT_EQ(shot->w, rest->w);
  ASSERT_EQ(shot->h, rest->h);
  EXPECT_EQ(DifferingPixels(shot.get(), rest.get()), 0)
      << "the demo's login gift differs from the gift at rest (" << (dir / "demo" / "01-login-gift.png")
      << " against " << (dir / "still.png") << ")";
  std::error_code ec;
  if (!HasFailure()) std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace apptest
