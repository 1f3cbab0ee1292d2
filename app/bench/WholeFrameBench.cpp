// What a player feels per frame on the largest board in play, drawn by the software renderer into a
// 720 x 1280 surface: the whole frame (logic, layout, the draw list and drawing) with two pairs in
// flight, a hint pulsing and a shake; and a frame with nothing moving, which the frame loop ends after
// the draw list reads as the last one drawn (nothing is drawn or presented).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/frontend/Renderer.h"
#include "app/frontend/SdlContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GridLayout.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingletonRegistry.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/UIControl.h"
#include "game/ui/RegisterUIComponents.h"

namespace {

struct WholeFrame {
  WholeFrame() {
    engine::Log::SetOutputSink(nullptr);
    dir = std::filesystem::temp_directory_path() / "mahjong-whole-frame-bench";
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDirOverride(dir);
    engine::SingletonRegistry::ResetAll();
    sdl = std::make_unique<frontend::SdlContext>(0);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<frontend::Renderer>(
        sdlRenderer,
        std::vector<std::filesystem::path>{engine::Paths::AssetsDir(), engine::Paths::ResourcesDir()});
    runtime = std::make_unique<engine::Runtime>();
    runtime->draw = [this] { Draw(); };
    RegisterUIComponents();
    RegisterProgressComponents();
    RegisterAudioComponents();
    RegisterBoardComponents();
    engine::Node* canvas = runtime->scenes().active().CreateRoot("Canvas");
    control = canvas->AddComponent<UIControl>();
    game = engine::Template::Instantiate("Prefabs/UIGame", canvas)->GetComponent<UIGame>();
    control->uigame = game;
    DataLevelCsv::Instance()->InitData("normal", DataLevelCsv::nconf20);
    // The level of the largest pack with the most tiles.
    auto& lines = DataLevelCsv::Instance()->normalLevelData[0];
    int best = 1, most = 0;
    for (int i = 1; i <= static_cast<int>(lines.size()); ++i) {
      int n = 0;
      for (auto& row : DataLevelCsv::Instance()->GetLevelData("normal", 1, i))
        n += std::count(row.begin(), row.end(), 1);
      if (n > most) most = n, best = i;
    }
    game->SetSession(PlaySession{Define::GameMode::normal,
                                 DataGameProgress::Instance()->GetAllDataGameModeList()[0], best, 7});
    game->StartNewGame();
    for (int i = 0; i < 120; ++i) runtime->Frame(1.0 / 60);  // the board has moved in
  }
  ~WholeFrame() {
    runtime.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  // The frame loop's draw phase: layout, then draw only when the picture changed, and then only the
  // regions that changed.
  void Draw() {
    engine::GridLayout::ApplyAll(runtime->scenes());
    if (!renderer->DrawIfChanged(runtime->scenes(), nullptr, false, false)) return;
    ++draws;
    regions += renderer->stats().regions;
    pixels += renderer->stats().pixels;
  }
  // Two pairs from the deal that are free take off, a hint pulses, a blocked tile shakes.
  void StartMotion() {
    int started = 0;
    for (auto [x, y] : game->LastDeal().pairs) {
      if (started == 2) break;
      if (std::count(game->uiMjList.begin(), game->uiMjList.end(), x) && x->mCanMatch && y->mCanMatch) {
        game->MjOnclick(x);
        game->MjOnclick(y);
        ++started;
      }
    }
    game->ShowPairTip();
    for (UIMahjong* t : game->uiMjList) {
      if (!t->mCanMatch) {
        t->Onclick();
        break;
      }
    }
  }
  std::filesystem::path dir;
  std::unique_ptr<frontend::SdlContext> sdl;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<frontend::Renderer> renderer;
  std::unique_ptr<engine::Runtime> runtime;
  UIControl* control = nullptr;
  UIGame* game = nullptr;
  int64_t draws = 0;
  int64_t regions = 0, pixels = 0;  // drawn again, summed over the frames
};

void BM_WholeFrameLargestBoardInPlay(benchmark::State& state) {
  WholeFrame b;
  b.StartMotion();
  int frames = 0;
  b.draws = b.regions = b.pixels = 0;
  for (auto _ : state) {
    b.runtime->Frame(1.0 / 60);
    benchmark::DoNotOptimize(b.surface->pixels);
    if (++frames % 50 == 0) {
      state.PauseTiming();
      b.game->BackStep();
      b.game->BackStep();
      b.StartMotion();
      state.ResumeTiming();
    }
  }
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(b.draws) / frames);
  state.counters["regions"] = static_cast<double>(b.regions) / frames;
  // The share of the canvas drawn again per frame.
  state.counters["redrawn"] = static_cast<double>(b.pixels) / frames / (720.0 * 1280.0);
  state.counters["tiles"] = static_cast<double>(b.game->uiMjList.size());
}
BENCHMARK(BM_WholeFrameLargestBoardInPlay)->Unit(benchmark::kMillisecond);

void BM_WholeFrameLargestBoardStill(benchmark::State& state) {
  WholeFrame b;
  for (int i = 0; i < 600; ++i) b.runtime->Frame(1.0 / 60);  // every tween and pulse has ended
  b.draws = 0;
  for (auto _ : state) b.runtime->Frame(1.0 / 60);
  state.counters["draws"] = static_cast<double>(b.draws);
  state.counters["tiles"] = static_cast<double>(b.game->uiMjList.size());
}
BENCHMARK(BM_WholeFrameLargestBoardStill)->Unit(benchmark::kMicrosecond);

}  // namespace
