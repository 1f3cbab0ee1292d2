// The generated tile pictures of every theme, measured as the board draws them: a blocked tile (body
// tinted grey 135/255) clearly darker than a free one, the thickness edge standing out from the top face
// so stacked layers read apart, and in the high-contrast theme every dots face carrying a second hue, so
// the suits differ by more than one colour.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "game/themes/TileThemeTable.h"
#include "tests/app/LooksFixture.h"

namespace looks {
namespace {

// Tile pictures are 176 x 242 px: the top face is x 16..176, y 0..226; the edge lies left of it and below.
constexpr int kFaceLeft = 16, kFaceRight = 176, kFaceBottom = 226;
constexpr int kBlockedTint = 135;  // of 255, multiplied into the body

struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const std::filesystem::path& file) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() { SDL_FreeSurface(s); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  Uint32 Raw(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
  Rgb At(int x, int y) const {
    const Uint32 v = Raw(x, y);
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
  }
  int Alpha(int x, int y) const { return static_cast<int>(Raw(x, y) >> 24); }
};

Rgb Tinted(Rgb c, int tint) {
  return {c.r * tint / 255, c.g * tint / 255, c.b * tint / 255};
}

// The mean colour of a box of the picture.
Rgb Mean(const Picture& p, int x0, int y0, int x1, int y1) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = p.At(x, y);
      r += c.r, g += c.g, b += c.b, ++n;
    }
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

std::filesystem::path Folder(int theme) {
  return engine::Paths::AssetsDir() /
         std::string(TileThemeTable::kThemes[static_cast<size_t>(theme - 1)].folder);
}

TEST(TileLooks, BlockedTilesAreClearlyDarkerThanFreeOnesInEveryTheme) {
  for (int theme = 1; theme <= TileThemeTable::kCount; ++theme) {
    Picture body(Folder(theme) / "g_bg_medium.png");
    ASSERT_NE(body.s, nullptr) << Folder(theme) << ": " << IMG_GetError();
    // The top face inside its bevel, where a face's ink sits.
    const Rgb free = Mean(body, kFaceLeft + 10, 10, kFaceRight - 10, kFaceBottom - 10);
    const Rgb blocked = Tinted(free, kBlockedTint);
    const double contrast = Contrast(free, blocked);
    const double drop = Luminance(free) - Luminance(blocked);
    std::printf("theme %d: free %.3f, blocked %.3f, contrast %.2f:1\n", theme, Luminance(free),
                Luminance(blocked), contrast);
    EXPECT_GE(contrast, 3.4) << "theme " << theme;
    EXPECT_GE(drop, 0.62) << "theme " << theme << ": luminance of a blocked tile below a free one";
  }
}

TEST(TileLooks, TheThicknessEdgeStandsOutFromTheTopFaceFreeAndBlocked) {
  for (int theme = 1; theme <= TileThemeTable::kCount; ++theme) {
    Picture body(Folder(theme) / "g_bg_medium.png");
    ASSERT_NE(body.s, nullptr) << Folder(theme) << ": " << IMG_GetError();
    // Halfway down the left side: the face just inside its outline, and the edge band just outside it
    // (the part a lower tile's face meets first).
    const int y0 = kFaceBottom / 2 - 20, y1 = kFaceBottom / 2 + 20;
    const Rgb face = Mean(body, kFaceLeft + 5, y0, kFaceLeft + 9, y1);
    const Rgb edge = Mean(body, kFaceLeft - 5, y0, kFaceLeft - 2, y1);
    for (int tint : {255, kBlockedTint}) {
      const double contrast = Contrast(Tinted(face, tint), Tinted(edge, tint));
      std::printf("theme %d, tint %d: face/edge contrast %.2f:1\n", theme, tint, contrast);
      EXPECT_GE(contrast, 1.8) << "theme " << theme << (tint == 255 ? " free" : " blocked");
    }
  }
}

TEST(TileLooks, HighContrastDotsCarryASecondHue) {
  for (int face = 0; face <= 8; ++face) {  // dots 1..9
    char name[8];
    std::snprintf(name, sizeof name, "%02d.png", face);
    Picture ink(Folder(3) / name);
    ASSERT_NE(ink.s, nullptr) << name << ": " << IMG_GetError();
    // Strongly inked pixels by hue: blue-ish (the suit's colour) and warm (red) ones.
    int blue = 0, warm = 0, all = 0;
    for (int y = 0; y < ink.s->h; ++y)
      for (int x = 0; x < ink.s->w; ++x) {
        if (ink.Alpha(x, y) < 200) continue;
        const Rgb c = ink.At(x, y);
        ++all;
        blue += c.b > c.r + 60;
        warm += c.r > c.b + 60;
      }
    ASSERT_GT(all, 0) << name;
    std::printf("high contrast %s: %d ink px, %d blue, %d red\n", name, all, blue, warm);
    EXPECT_GE(warm * 10, all) << name << ": " << warm << " of " << all << " ink pixels in a second hue";
    EXPECT_GE(blue * 10, all) << name << ": " << blue << " of " << all << " ink pixels in the suit's blue";
  }
}

}  // namespace
}  // namespace looks
