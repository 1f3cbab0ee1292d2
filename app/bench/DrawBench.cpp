// Drawing speed of the software renderer (what screenshots, tests and the no-GPU fallback use): a board
// of 150 tile sprites (body and face), tinted and rotated, drawn into a 720 x 1280 surface per frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/frontend/Renderer.h"
#include "app/frontend/SdlContext.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace {

// Times the software renderer on a fixed scene of 150 tiles, built once per benchmark outside the
// measured loop, so only DrawFrame is timed. DrawTiles constructs the board, and its flags pick
// rotated or upright tiles, sprites or rounded shapes, and the face as a child node or as the
// body's overlay. Members initialise in declaration order, so the SDL context exists before the
// surface and the surface before the renderer drawing into it.
struct Board {
  std::unique_ptr<frontend::SdlContext> sdl = std::make_unique<frontend::SdlContext>(0);
  engine::Runtime runtime;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<frontend::Renderer> renderer;

  // overlay: the face is the body image's overlay, as the game's tile template draws it.
  Board(bool rotated, bool sprites, bool overlay = false) {
    renderer = std::make_unique<frontend::Renderer>(
        sdlRenderer, std::vector<std::filesystem::path>{engine::Paths::AssetsDir()});
    engine::Node* canvas = runtime.scenes().active().CreateRoot("Canvas");
    canvas->image.emplace().color = {0.05f, 0.25f, 0.18f, 1};
    for (int i = 0; i < 150; ++i) {
      engine::Node* tile = canvas->AddChild("Tile" + std::to_string(i));
      tile->rect.anchorMin = tile->rect.anchorMax = {0, 0};
      tile->rect.sizeDelta = {64, 88};
      // Ten tiles to a row and fifteen rows. Rows sit 60 apart while tiles are 88 tall, so
      // neighbours overlap; tile 23 lands at x 258, y 336.
      tile->rect.anchoredPosition = {60.0f + (i % 10) * 66.0f, 200.0f + (i / 10) * 60.0f + (i % 3) * 8.0f};
      // Runs through seven angles from -12 to 12 in steps of 4.
      tile->rotationZ = rotated ? static_cast<float>((i % 7) - 3) * 4.0f : 0;
      auto& body = tile->image.emplace();
      body.sprite = sprites ? "mj01/g_bg_medium" : "";
      body.cornerRadius = sprites ? 0 : 8;
      // Free tiles white, blocked grey, one selected blue: the board's three tints.
      body.color = i % 5 == 0 ? engine::Color{0.6f, 0.6f, 0.6f, 1}
                   : i == 7   ? engine::Color{0.6f, 0.8f, 1, 1}
                              : engine::Color::White();
      if (overlay) {
        // Face names are padded to two digits: tile 40 gives 40 % 34 = 6, hence "mj01/06".
        body.overlay = "mj01/" + std::string(i % 34 < 10 ? "0" : "") + std::to_string(i % 34);
        continue;
      }
      engine::Node* face = tile->AddChild("Face");
      face->rect.anchorMin = {0, 0};
      face->rect.anchorMax = {1, 1};
      face->rect.sizeDelta = {0, 0};
      face->image.emplace().sprite =
          sprites ? "mj01/" + std::string(i % 34 < 10 ? "0" : "") + std::to_string(i % 34) : "";
      face->image->color = body.color;
      if (!sprites) face->image->color.a = 0;
    }
  }
  // The frontend renderer was given sdlRenderer, so it goes first, then the SDL renderer, then its
  // target surface. The SDL context is a member and outlives this body.
  ~Board() {
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
  }
};

void DrawTiles(benchmark::State& state, bool rotated, bool sprites, bool overlay = false) {
  Board board(rotated, sprites, overlay);
  for (auto _ : state) {
    board.renderer->DrawFrame(board.runtime.scenes());
    benchmark::DoNotOptimize(board.surface->pixels);
  }
  // Read after the loop, so the count describes one frame, not the sum.
  state.counters["sprites"] = board.renderer->stats().sprites;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Draw150TileSpritesTintedRotated(benchmark::State& s) {
  DrawTiles(s, true, true);
}
void BM_Draw150TileSpritesTinted(benchmark::State& s) {
  DrawTiles(s, false, true);
}
void BM_Draw150TilesFaceAsOverlay(benchmark::State& s) {
  DrawTiles(s, false, true, true);
}
void BM_Draw150RoundedShapes(benchmark::State& s) {
  DrawTiles(s, true, false);
}

}  // namespace

BENCHMARK(BM_Draw150TileSpritesTintedRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw150TileSpritesTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw150TilesFaceAsOverlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw150RoundedShapes)->Unit(benchmark::kMillisecond);
