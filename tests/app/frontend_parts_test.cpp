// Smaller front-end parts: text wrapping and caching, screenshots, particles, the window on SDL's
// dummy video driver.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "app/core/ParticleField.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/Window.h"
#include "engine/scene/Node.h"
#include "tests/app/RenderFixture.h"

namespace apptest {
namespace {

using Parts = RenderFixture;

TEST_F(Parts, WrapLinesBreaksAtNewlinesAndBetweenWords) {
  TTF_Font* font = renderer->text().Font(false, 20);
  ASSERT_NE(font, nullptr);
  int wide = 0, h = 0;
  // The limit is measured with the font itself, so the expected breaks don't depend on its exact
  // letter widths.
  TTF_SizeUTF8(font, "three four", &wide, &h);
  using Lines = std::vector<std::string>;
  // A width of 0 means no limit: only the newlines break the text.
  EXPECT_EQ(frontend::TextCache::WrapLines(font, "one\ntwo", 0), (Lines{"one", "two"}));
  // "one two" fits into the width of "three four", but "one two three" doesn't, so the break falls
  // before "three".
  EXPECT_EQ(frontend::TextCache::WrapLines(font, "one two three four", wide),
            (Lines{"one two", "three four"}));
  // The empty line between two newlines is kept, so a blank line in a text still takes up its
  // height.
  EXPECT_EQ(frontend::TextCache::WrapLines(font, "a\n\nb", 0), (Lines{"a", "", "b"}));
  // A word longer than the line is cut between characters; every piece fits.
  auto pieces = frontend::TextCache::WrapLines(font, "abcdefghijklmnopqrstuvwxyz", wide / 2);
  EXPECT_GT(pieces.size(), 2u);
  std::string joined;
  for (auto& p : pieces) {
    int w = 0;
    TTF_SizeUTF8(font, p.c_str(), &w, &h);
    EXPECT_LE(w, wide / 2) << p;
    joined += p;
  }
  // Joined again, the pieces give the word back: the cuts drop no letter and add no hyphen.
  EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
  // Multi-byte characters are never split.
  for (auto& p : frontend::TextCache::WrapLines(font, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 20))
    EXPECT_EQ(p.size() % 2, 0u);
}

TEST_F(Parts, TextCacheReusesTexturesAndDropsUnusedOnes) {
  auto& cache = renderer->text();
  const frontend::TextTexture* a = cache.Get("Hello", 30, false, 0, frontend::LineAlign::Center, 1);
  ASSERT_NE(a, nullptr);
  // The same pointer for the same arguments shows that no second texture was made.
  EXPECT_EQ(cache.Get("Hello", 30, false, 0, frontend::LineAlign::Center, 1), a);
  const frontend::TextTexture* bold = cache.Get("Hello", 30, true, 0, frontend::LineAlign::Center, 1);
  EXPECT_NE(bold, a);
  const frontend::TextTexture* two = cache.Get("Hello\nHello", 30, false, 0, frontend::LineAlign::Center, 1);
  EXPECT_EQ(two->lines, 2);
  // Two lines have to be more than one and a half times as high as one: if a single line were 40
  // high, this would ask for more than 60.
  EXPECT_GT(two->height, a->height * 3 / 2);
  const frontend::TextTexture* spaced =
      cache.Get("Hello\nHello", 30, false, 0, frontend::LineAlign::Center, 1.5f);
  EXPECT_GT(spaced->height, two->height);
  // Empty text has no texture, and it leaves no entry behind either, as the count below shows.
  EXPECT_EQ(cache.Get("", 30, false, 0, frontend::LineAlign::Center, 1), nullptr);
  // The four are the plain, the bold, the two-line and the wider spaced text; the repeated "Hello"
  // added none.
  EXPECT_EQ(cache.size(), 4u);
  // No text is asked for during these frames, so every entry goes unused long enough to be
  // dropped. The pointers taken above must not be used after this.
  for (int i = 0; i < 700; ++i) cache.EndFrame();
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(Parts, ScreenshotWritesWhatWasDrawn) {
  engine::Node* canvas = host->scene().CreateRoot("Canvas");
  // In bytes the colour is 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153, which is 0x336699
  // in the check below.
  canvas->image.emplace().color = {0.2f, 0.4f, 0.6f, 1};
  Draw();
  auto file = host->dataDir() / "shots" / "one.png";
  std::string error;
  ASSERT_TRUE(frontend::Screenshot::Save(sdlRenderer, nullptr, file, error)) << error;
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 720);
  EXPECT_EQ(back->h, 1280);
  // The loaded picture may have another pixel layout, such as 24 bits, so it is converted before a
  // pixel is read as one 32-bit value.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
  // `pitch` counts bytes and the index counts pixels. With rows of 2,880 bytes, the pixel at x
  // 100, y 100 is at 100 * 2880 / 4 + 100 = 72,100.
  Uint32 v = static_cast<Uint32*>(rgb->pixels)[100 * rgb->pitch / 4 + 100];
  EXPECT_EQ(v & 0xFFFFFF, 0x336699u);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(back);
  // No directory can be made under /proc, not even by root, so this save fails on any Linux
  // account.
  EXPECT_FALSE(frontend::Screenshot::Save(sdlRenderer, nullptr, "/proc/no/such/dir/x.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(ParticleFieldTest, EmitsAtItsRateAgesAndLetsTheLastOnesDieOut) {
  testing_support::TestHost host;
  engine::Node* n = host.scene().CreateRoot("Sparks");
  n->particles.emplace();
  n->particles->rate = 100;
  n->particles->lifetime = 0.5f;
  n->particles->emitting = true;
  app::ParticleField field;
  // Twenty steps of 0.01 s make 0.2 s, which at 100 per second gives 20 particles, all younger
  // than the 0.5 s lifetime. The tolerance of 1 allows for rounding in the summed steps.
  for (int i = 0; i < 20; ++i) field.Advance(host.runtime().scenes(), 0.01f);
  EXPECT_NEAR(static_cast<double>(field.Count()), 20.0, 1.0);
  EXPECT_TRUE(field.Alive());
  n->particles->emitting = false;
  // The 0.6 s without new particles outlast the lifetime of 0.5 s, so even the youngest one dies.
  for (int i = 0; i < 60; ++i) field.Advance(host.runtime().scenes(), 0.01f);
  EXPECT_EQ(field.Count(), 0u) << "all older than their lifetime";
  EXPECT_FALSE(field.Alive());
  // A hidden emitter stops emitting; a destroyed one is forgotten.
  n->particles->emitting = true;
  n->SetActive(false);
  // Had it been emitting, 0.1 s would have added about ten particles.
  field.Advance(host.runtime().scenes(), 0.1f);
  EXPECT_EQ(field.Count(), 0u);
  n->SetActive(true);
  field.Advance(host.runtime().scenes(), 0.1f);
  EXPECT_GT(field.Count(), 0u);
  n->Destroy();
  host.RunFrames(1);
  field.Advance(host.runtime().scenes(), 0.01f);
  EXPECT_EQ(field.Find(n), nullptr);
  EXPECT_EQ(field.Count(), 0u);
}

TEST(WindowTest, OpensOnTheDummyDriverAndMapsWindowPointsToTheCanvas) {
  // The last argument of 0 keeps a driver that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // It is declared before the window, so the window is destroyed first, while SDL is still
  // running.
  frontend::SdlContext sdl(SDL_INIT_VIDEO);
  ASSERT_TRUE(sdl.ok()) << sdl.error();
  frontend::Window window("test", 360, 800);
  ASSERT_TRUE(window.ok()) << window.error();
  // The 720 by 1280 canvas fits into 360 by 800 at a scale of 0.5, which makes it 360 by 640. The
  // 160 points left over in height are split into two bars of 80.
  SDL_Rect vp = window.CanvasViewport();
  EXPECT_EQ(vp.w, 360);
  EXPECT_EQ(vp.h, 640);
  EXPECT_EQ(vp.y, 80) << "letter-boxed above and below";
  // The middle of the window, 320 points below the upper bar, is the middle of the canvas.
  engine::Vec2 c = window.WindowToCanvas(180, 80 + 320);
  EXPECT_NEAR(c.x, 360, 0.01);
  EXPECT_NEAR(c.y, 640, 0.01);
  // Touches are given as fractions of the window, so (0, 1) is its lower left corner. That is 80
  // points below the canvas, or 160 canvas units at scale 0.5, and canvas y grows upwards.
  c = window.TouchToCanvas(0, 1);
  EXPECT_NEAR(c.x, 0, 0.01);
  EXPECT_NEAR(c.y, -160, 0.01) << "below the canvas in the lower bar";
}

}  // namespace
}  // namespace apptest
