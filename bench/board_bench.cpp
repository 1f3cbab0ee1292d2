// The board's hot paths on the largest layout (144 tiles): the freedom rule, a full deal, and one frame
// of play logic with two pairs in flight, a hint pulsing and a shake.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingletonRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/UIEvents.h"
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

// The plain version of the rule: every lookup scans the list. Kept here only to show what the per-layer
// tables buy.
void CheckMaskListScan(const std::vector<UIMahjong*>& list) {
  static const int left[] = {-2, -38, 34}, right[] = {2, -34, 38},
                   top[] = {1, -35, 37, -1, -37, 35, 0, -36, 36};
  auto find = [&](int coord, auto pred) -> UIMahjong* {
    for (UIMahjong* t : list) {
      if (t->mCoordinate == coord && pred(t)) return t;
    }
    return nullptr;
  };
  std::vector<UIMahjong*> blockers;
  for (UIMahjong* t : list) {
    t->ResetColorMask();
    blockers.clear();
    for (const int* side : {left, right}) {
      for (int i = 0; i < 3; ++i) {
        if (UIMahjong* b =
                find(t->mCoordinate + side[i], [&](UIMahjong* o) { return o->mLayer == t->mLayer; })) {
          blockers.push_back(b);
          break;
        }
      }
    }
    if (blockers.size() == 2) t->SetBlackMask();
    bool covered = false;
    for (int l = t->mLayer + 1; l <= 8 && !covered; ++l) {
      for (int off : top) {
        if (!find(t->mCoordinate + off, [&](UIMahjong* o) { return o->mLayer == l; })) continue;
        blockers.push_back(find(t->mCoordinate + off, [&](UIMahjong* o) { return o->mLayer > t->mLayer; }));
        t->SetBlackMask();
        covered = true;
        break;
      }
    }
    t->SetMjPartner(blockers);
  }
}

struct BoardBench {
  BoardBench(bool bareTiles) {
    engine::Log::SetOutputSink(nullptr);
    dir = std::filesystem::temp_directory_path() / "mahjong-bench";
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDirOverride(dir);
    engine::SingletonRegistry::ResetAll();
    runtime = std::make_unique<engine::Runtime>();
    RegisterUIComponents();
    RegisterProgressComponents();
    RegisterAudioComponents();
    RegisterBoardComponents();
    engine::Node* canvas = runtime->scenes().active().CreateRoot("Canvas");
    control = canvas->AddComponent<UIControl>();
    game = engine::Template::Instantiate("Prefabs/UIGame", canvas)->GetComponent<UIGame>();
    control->uigame = game;
    if (bareTiles) game->tileFactory = UIGame::BareTile;
    DataLevelCsv::Instance()->InitData("normal", DataLevelCsv::nconf20);
    // The first level of the largest pack with the most tiles.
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
  ~BoardBench() {
    runtime.reset();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Runtime> runtime;
  UIControl* control = nullptr;
  UIGame* game = nullptr;
};

void BM_CheckMask(benchmark::State& state) {
  BoardBench b(true);
  for (auto _ : state) b.game->CheckMask(b.game->uiMjList);
  state.counters["tiles"] = static_cast<double>(b.game->uiMjList.size());
}
BENCHMARK(BM_CheckMask)->Unit(benchmark::kMicrosecond);

void BM_CheckMaskListScan(benchmark::State& state) {
  BoardBench b(true);
  for (auto _ : state) CheckMaskListScan(b.game->uiMjList);
  state.counters["tiles"] = static_cast<double>(b.game->uiMjList.size());
}
BENCHMARK(BM_CheckMaskListScan)->Unit(benchmark::kMicrosecond);

void BM_DealLargestLayout(benchmark::State& state) {
  BoardBench b(true);
  std::vector<UIMahjong*> tiles = b.game->uiMjList;
  uint64_t seed = 1;
  for (auto _ : state) {
    engine::Random::Shared().Seed(seed++);
    b.game->Board().SetRedealTimes(UIGame::kRedealBudget);
    b.game->DealMj(tiles, {});
  }
  state.counters["tiles"] = static_cast<double>(tiles.size());
}
BENCHMARK(BM_DealLargestLayout)->Unit(benchmark::kMicrosecond);

// The same deal as a new level's first: the dealer keeps its first judgement for the next deal of the same
// places, so here the deals take turns between the whole board and the board but its last two tiles (both
// in board order, as the game hands them), and each judges its places anew.
void BM_DealLargestLayoutFirstOfItsPlaces(benchmark::State& state) {
  BoardBench b(true);
  const std::vector<UIMahjong*> tiles = b.game->uiMjList;
  const std::vector<UIMahjong*> fewer(tiles.begin(), tiles.end() - 2);
  uint64_t seed = 1;
  for (auto _ : state) {
    engine::Random::Shared().Seed(seed);
    b.game->Board().SetRedealTimes(UIGame::kRedealBudget);
    b.game->DealMj(seed % 2 ? tiles : fewer, {});
    ++seed;
  }
  state.counters["tiles"] = static_cast<double>(tiles.size());
}
BENCHMARK(BM_DealLargestLayoutFirstOfItsPlaces)->Unit(benchmark::kMicrosecond);

// One frame of logic on the largest board with the real tile template: two pairs in flight, a hint
// pulsing, a blocked tile shaking.
void BM_FrameLargestBoardInPlay(benchmark::State& state) {
  BoardBench b(false);
  UIGame* g = b.game;
  auto refill = [&] {
    // Start two flights from the dealt pairs that are free, a hint, and a shake.
    int started = 0;
    for (auto [x, y] : g->LastDeal().pairs) {
      if (started == 2) break;
      if (std::count(g->uiMjList.begin(), g->uiMjList.end(), x) && x->mCanMatch && y->mCanMatch) {
        g->MjOnclick(x);
        g->MjOnclick(y);
        ++started;
      }
    }
    g->ShowPairTip();
    for (UIMahjong* t : g->uiMjList) {
      if (!t->mCanMatch) {
        t->Onclick();
        break;
      }
    }
  };
  refill();
  int frames = 0;
  for (auto _ : state) {
    b.runtime->Frame(1.0 / 60);
    if (++frames % 50 == 0) {
      state.PauseTiming();
      g->BackStep();
      g->BackStep();
      refill();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameLargestBoardInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
