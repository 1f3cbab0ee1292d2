// The CSV reader over wide remote-configuration files: a header-only file and a header with short lines
// under it, 1k to 100k columns. Reading must grow linearly with the width (see the fitted complexity).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/log/Log.h"
#include "services/ads/CsvParser.h"
#include "services/ads/RemoteConfigObject.h"

namespace {

using VantorSDK::CsvParser;
using VantorSDK::RemoteConfigObject;

// Columns named as a maker's tool might name them, key and value among them.
std::string WideHeader(int columns) {
  std::string header = "key,type,value,segment,priority";
  for (int i = 5; i < columns; ++i) header += ",column_" + std::to_string(i);
  return header;
}

void BM_CsvHeaderOnly(benchmark::State& state) {
  engine::Log::SetOutputSink(nullptr);
  const std::string text = WideHeader(static_cast<int>(state.range(0))) + "\n";
  for (auto _ : state) {
    std::istringstream in(text);
    auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
    benchmark::DoNotOptimize(rows);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CsvHeaderOnly)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity();

// A hundred short rows under the wide header: each row costs what it holds, not the header's width.
void BM_CsvShortRowsUnderWideHeader(benchmark::State& state) {
  engine::Log::SetOutputSink(nullptr);
  std::string text = WideHeader(static_cast<int>(state.range(0))) + "\n";
  for (int i = 0; i < 100; ++i) text += "key" + std::to_string(i) + ",string,\"a=1;b=2\",,1\n";
  for (auto _ : state) {
    std::istringstream in(text);
    auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
    benchmark::DoNotOptimize(rows);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CsvShortRowsUnderWideHeader)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Complexity();

}  // namespace
