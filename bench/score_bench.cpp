#include <benchmark/benchmark.h>

#include "app/scene_controller.h"
#include "exercise/trace_scoring.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

// The live star bar scores the trace so far every frame: the controller's difficulty lookup
// and the partial scores, with nothing allocated.
void BM_ScoreTraceSoFar(benchmark::State& state) {
  SceneController c;
  c.letterProgressionLevels.resize(4);
  for (int i = 0; i < 4; ++i) c.letterProgressionLevels[size_t(i)].m_startScore = i * 20;
  c.m_difficultyLevels.resize(4);
  c.lettersProgression["A_41"] = 25;
  TraceMetrics m{1, 3.5f, 0.2f, 0.15f};
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    m.drawTime += 1.0f / 60;
    benchmark::DoNotOptimize(TraceScoring::ScoreFor(c, "A_41", m));
  }
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScoreTraceSoFar);

}  // namespace
}  // namespace tl
