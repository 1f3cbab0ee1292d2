// What saving the board after a move costs: the whole record of the largest board (144 tiles, 60 pairs
// taken) serialised, and serialised, written and committed to the data folder's store as the game does
// after every pair, undo and shuffle. A move must not cost a visible frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/platform/Paths.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/RecordStore.h"
#include "game/rules/BoardSave.h"

namespace {

game::BoardSave LargestBoard() {
  game::BoardSave save;
  save.kind = 0;
  save.mode = "Hero";
  save.level = 60;
  for (int i = 0; i < 144; ++i) save.tiles.insert(save.tiles.end(), {i % 9, (i / 9) % 8, i % 16, i % 42});
  for (int i = 0; i < 120; ++i) save.removed.push_back(i);
  for (int i = 0; i < 144; ++i) save.dealt.push_back(i);
  save.shuffled = true;
  save.redealTimes = 2;
  return save;
}

void BM_BoardSaveSerialise(benchmark::State& state) {
  const game::BoardSave save = LargestBoard();
  for (auto _ : state) {
    std::string text = engine::ToJsonText(save);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BoardSaveSerialise);

void BM_BoardSaveWriteAndCommit(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "mahjong-bench-save";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Paths::SetDataDirOverride(dir);
  const game::BoardSave save = LargestBoard();
  for (auto _ : state) engine::RecordStore::Write(game::BoardSave::kSaveKey, save, true);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BoardSaveWriteAndCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
