#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/node.h"
#include "platform/scene_loader.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

// A scene file of `count` root nodes: the scene's list of roots is what teardown walks.
std::string SceneOfNodes(int count) {
  std::string text = R"({"roots": [)";
  for (int n = 0; n < count; ++n)
    text += (n ? R"(, {"name": "n)" : R"({"name": "n)") + std::to_string(n) +
            R"(", "position": [1, 2, 3]})";
  return text + "]}";
}

// Loads a scene of 100k or 200k nodes and destroys it: the time and allocations of both, and
// the teardown alone, which must grow in proportion to the nodes.
void BM_SceneLoadAndTeardown(benchmark::State& state) {
  const std::string text = SceneOfNodes(int(state.range(0)));
  double teardownSeconds = 0;
  size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>();
    std::string error;
    if (!SceneLoader::LoadText(*scene, text, "large.json", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto start = std::chrono::steady_clock::now();
    scene.reset();
    teardownSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
  state.counters["teardown_ms"] =
      benchmark::Counter(teardownSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoadAndTeardown)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tl
