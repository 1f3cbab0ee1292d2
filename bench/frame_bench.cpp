// Cost of one frame of the engine loop: a tree of 1,000 nodes (a third with an updating component, some
// tweens) and 100 routines waiting frames and seconds.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Tween.h"

namespace {

// Times one frame on a tree of 1,001 nodes: a root, 100 groups and nine tiles in each. The tree is
// built and run for one frame before the timed loop, so set-up stays out of the figure. Every
// group holds four spinners (itself and tiles 0, 3 and 6), one scale tween and one routine, which
// gives 400 updates, 100 tweens and 100 routines.
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { node()->rotationZ = angle += 1.0f; }
};

engine::Routine Ticker(int* counter) {
  for (;;) {
    co_await engine::NextFrame();
    ++*counter;
    // At 1/60 s a frame this wait spans about three frames, so the routines mix both kinds of
    // wait.
    co_await engine::Seconds(0.05);
  }
}

void BM_Frame_1000Nodes_100Routines(benchmark::State& state) {
  engine::Log::SetOutputSink(nullptr);
  engine::Runtime rt;
  engine::Node* root = rt.scenes().active().CreateRoot("Canvas");
  int counter = 0;
  for (int i = 0; i < 100; ++i) {
    engine::Node* group = root->AddChild("Group" + std::to_string(i));
    for (int j = 0; j < 9; ++j) {
      engine::Node* n = group->AddChild("Tile" + std::to_string(j));
      n->image.emplace();
      if (j % 3 == 0) n->AddComponent<Spinner>();
      if (j == 4) {
        auto* t = n->AddComponent<engine::Tween>();
        t->kind = engine::TweenKind::Scale;
        t->from = {0.9f, 0.9f, 0};
        t->to = {1.1f, 1.1f, 0};
        // Long enough that the tweens are still running when the measurement ends.
        t->duration = 1e6f;
        t->PlayForward();
      }
    }
    auto* owner = group->AddComponent<Spinner>();
    owner->StartRoutine(Ticker(&counter));
  }
  rt.Frame(1.0 / 60);  // Start hooks
  for (auto _ : state) {
    rt.Frame(1.0 / 60);
  }
  benchmark::DoNotOptimize(counter);
  state.counters["nodes"] = 1001;
  state.counters["routines"] = static_cast<double>(rt.routines().Count());
}
BENCHMARK(BM_Frame_1000Nodes_100Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
