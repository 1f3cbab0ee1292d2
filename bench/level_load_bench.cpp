// Start-up cost of the level data: reading and splitting all twenty-three packs, and parsing one layout.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingletonRegistry.h"
#include "game/board/DataLevelCsv.h"

namespace {

// Times two uses of the level data: loading all the packs, and parsing one level out of a pack
// read beforehand. The first resets the singletons and builds a new runtime on each pass with the
// clock paused, so that a pass does not reuse the instance an earlier one filled.
void BM_LoadAllLevelPacks(benchmark::State& state) {
  engine::Log::SetOutputSink(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    engine::SingletonRegistry::ResetAll();
    {
      engine::Runtime rt;
      auto* data = DataLevelCsv::Instance();
      state.ResumeTiming();
      data->LoadAll();
      benchmark::DoNotOptimize(data->normalLevelData.data());
      // Paused before the scope closes, which keeps the runtime's destruction out of the timing.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAllLevelPacks)->Unit(benchmark::kMillisecond);

void BM_GetLevelDataLargest(benchmark::State& state) {
  engine::Log::SetOutputSink(nullptr);
  engine::SingletonRegistry::ResetAll();
  engine::Runtime rt;
  auto* data = DataLevelCsv::Instance();
  data->InitData("normal", DataLevelCsv::nconf20);
  for (auto _ : state) benchmark::DoNotOptimize(data->GetLevelData("normal", 1, 60));
}
BENCHMARK(BM_GetLevelDataLargest)->Unit(benchmark::kMicrosecond);

}  // namespace
