// The sprite cache keeps what the screen shows: once a board's copies at their size on screen stand, the
// files' own full-size textures go (but for the few last used), and a picture drawn turned from one that
// went is read again from its file and looks as it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GridLayout.h"
#include "engine/scene/Node.h"
#include "tests/app/RenderFixture.h"

namespace apptest {
namespace {

class SpriteCacheTest : public RenderFixture {
 protected:
  static constexpr int kSprites = 30;
  void SetUp() override {
    RenderFixture::SetUp();
    std::filesystem::create_directories(spriteDir / "many");
    for (int i = 0; i < kSprites; ++i) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 80, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(s, nullptr);
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
          static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
              0xFF000000u | static_cast<Uint32>(i * 8) << 16 | static_cast<Uint32>(x * 4) << 8 |
              static_cast<Uint32>(y * 3);
      ASSERT_EQ(IMG_SavePNG(s, (spriteDir / "many" / (std::to_string(i) + ".png")).c_str()), 0);
      SDL_FreeSurface(s);
    }
  }
  static std::string Name(int i) { return "many/" + std::to_string(i); }
  // One turned node drawing sprite i over the canvas, drawn whole by `r`.
  std::vector<unsigned char> DrawTurned(frontend::Renderer& r, SDL_Surface* out, int i) {
    engine::Scene& scene = host->scene();
    engine::Node* canvas = scene.FindRoot("Canvas");
    if (!canvas) canvas = scene.CreateRoot("Canvas");
    engine::Node* tile = canvas->Find("Turned");
    if (!tile) {
      tile = canvas->AddChild("Turned");
      tile->rect.anchorMin = tile->rect.anchorMax = {0.5f, 0.5f};
      tile->rect.sizeDelta = {128, 160};
      tile->rotationZ = 11;
      tile->image.emplace();
    }
    tile->image->sprite = Name(i);
    engine::GridLayout::ApplyAll(host->runtime().scenes());
    r.DrawFrame(host->runtime().scenes());
    const auto* p = static_cast<const unsigned char*>(out->pixels);
    return {p, p + static_cast<size_t>(out->pitch) * out->h};
  }
};

TEST_F(SpriteCacheTest, FullSizePicturesGoOnceTheirScreenCopiesStand) {
  frontend::SpriteCache& cache = renderer->sprites();
  for (int i = 0; i < kSprites; ++i) {
    const frontend::SpriteTexture* copy = cache.GetScaled(Name(i), 32, 40);
    ASSERT_NE(copy, nullptr) << i;
    EXPECT_EQ(copy->width, 32);
    EXPECT_LE(cache.loaded(), frontend::SpriteCache::kKeptOriginals + 1) << "held while making copy " << i;
  }
  cache.EndFrame();
  EXPECT_LE(cache.loaded(), frontend::SpriteCache::kKeptOriginals);
  // Every copy still stands, and every sprite still knows its size.
  for (int i = 0; i < kSprites; ++i) {
    EXPECT_EQ(cache.GetScaled(Name(i), 32, 40)->height, 40) << i;
    ASSERT_NE(cache.Find(Name(i)), nullptr);
    EXPECT_EQ(cache.Find(Name(i))->width, 64);
  }
  EXPECT_EQ(cache.Find("many/none"), nullptr) << "a missing sprite stays missing";
}

TEST_F(SpriteCacheTest, APictureDrawnTurnedAfterItsTextureWentLooksAsBefore) {
  // A second renderer that never lets the first sprite go: it draws it first, before any other.
  SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(fresh, nullptr);
  SDL_Renderer* freshSdl = SDL_CreateSoftwareRenderer(fresh);
  ASSERT_NE(freshSdl, nullptr);
  {
    frontend::Renderer reference(freshSdl, {spriteDir});
    const std::vector<unsigned char> expected = DrawTurned(reference, fresh, 0);

    frontend::SpriteCache& cache = renderer->sprites();
    ASSERT_NE(cache.Get(Name(0)), nullptr);
    for (int i = 1; i < kSprites; ++i) cache.GetScaled(Name(i), 32, 40);
    cache.EndFrame();
    ASSERT_EQ(cache.Find(Name(0))->texture, nullptr) << "the first sprite's texture went";
    EXPECT_EQ(DrawTurned(*renderer, surface, 0), expected);
  }
  SDL_DestroyRenderer(freshSdl);
  SDL_FreeSurface(fresh);
}

}  // namespace
}  // namespace apptest
