// Start-up cost of the level data: reading and splitting all twenty-three packs, and parsing one layout.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "game/board/DataLevelCsv.h"
#include "game/progress/SingletonRegistry.h"

namespace {

const char* const kNormal[] = {
    DataLevelCsv::nconf1,  DataLevelCsv::nconf2,  DataLevelCsv::nconf3,  DataLevelCsv::nconf4,
    DataLevelCsv::nconf5,  DataLevelCsv::nconf6,  DataLevelCsv::nconf7,  DataLevelCsv::nconf8,
    DataLevelCsv::nconf9,  DataLevelCsv::nconf10, DataLevelCsv::nconf11, DataLevelCsv::nconf12,
    DataLevelCsv::nconf13, DataLevelCsv::nconf14, DataLevelCsv::nconf15, DataLevelCsv::nconf16,
    DataLevelCsv::nconf17, DataLevelCsv::nconf18, DataLevelCsv::nconf19, DataLevelCsv::nconf20};
const char* const kDaily[] = {DataLevelCsv::dconf1, DataLevelCsv::dconf2, DataLevelCsv::dconf3};

void BM_LoadAllLevelPacks(benchmark::State& state) {
  engine::Log::SetOutputSink(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    SingletonRegistry::ResetAll();
    {
      engine::Runtime rt;
      auto* data = DataLevelCsv::Instance();
      state.ResumeTiming();
      for (const char* name : kNormal) data->InitData("normal", name);
      for (const char* name : kDaily) data->InitData("daily", name);
      benchmark::DoNotOptimize(data->normalLevelData.data());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAllLevelPacks)->Unit(benchmark::kMillisecond);

void BM_GetLevelDataLargest(benchmark::State& state) {
  engine::Log::SetOutputSink(nullptr);
  SingletonRegistry::ResetAll();
  engine::Runtime rt;
  auto* data = DataLevelCsv::Instance();
  data->InitData("normal", DataLevelCsv::nconf20);
  for (auto _ : state) benchmark::DoNotOptimize(data->GetLevelData("normal", 1, 60));
}
BENCHMARK(BM_GetLevelDataLargest)->Unit(benchmark::kMicrosecond);

}  // namespace
