#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/node.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

// The cheapest behaviour that still takes part in every pass of the frame.
class Ticker : public Behaviour {
  TL_BEHAVIOUR(Ticker)
 public:
  int ticks = 0;
  template <class V>
  void VisitFields(V& v) {
    v.state("ticks", ticks);
  }
  void Update() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
};
TL_REGISTER_BEHAVIOUR(Ticker);

// One frame with 1,000 active behaviours on 100 nodes, and nothing else to do.
void BM_EmptyFrame1000Behaviours(benchmark::State& state) {
  Scene scene;
  Node* root = scene.CreateRoot("root");
  for (int n = 0; n < 100; ++n) {
    Node* node = root->CreateChild("n" + std::to_string(n));
    for (int b = 0; b < 10; ++b) node->AddBehaviour<Ticker>();
  }
  Engine engine(scene);
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);  // warm-up
  size_t before = test::AllocCounter::Count();
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.counters["allocs/frame"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmptyFrame1000Behaviours);

}  // namespace
}  // namespace tl
