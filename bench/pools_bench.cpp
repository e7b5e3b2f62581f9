#include <benchmark/benchmark.h>

#include <memory>

#include "motion/transform_animation.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/alloc_counter.h"
#include "util/frame_pool.h"

namespace tl {
namespace {

// Stands in for a draw piece: a few meshes' worth of state, handed out by pointer.
struct BenchPiece {
  float data[64] = {};
};

void ReportAllocations(benchmark::State& state, size_t before) {
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}

// A stroke layer's frame: it gives back last frame's pieces and takes new ones.
void BM_FramePoolGetAddCycle(benchmark::State& state) {
  constexpr int kPieces = 16;
  std::unique_ptr<BenchPiece> held[kPieces];
  FramePool<BenchPiece>::Reserve(2 * kPieces);
  auto frame = [&] {
    for (auto& p : held) FramePool<BenchPiece>::Add(std::move(p));
    for (auto& p : held) p = FramePool<BenchPiece>::Get();
    Time::EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame();
  size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(held[0].get());
  }
  ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * kPieces);
  state.SetLabel("per frame of 16 pieces");
}
BENCHMARK(BM_FramePoolGetAddCycle);

void BM_TransformAnimationFixedStep(benchmark::State& state) {
  Scene scene;
  Node* node = scene.CreateRoot("glyph");
  auto* anim = node->AddBehaviour<TransformAnimation>();
  anim->setPosition({3, -2});
  anim->setRotation(90);
  anim->setScale({2, 2});
  size_t before = test::AllocCounter::Count();
  int steps = 0;
  for (auto _ : state) {
    anim->FixedUpdate();
    // Keep it in motion rather than measuring a node at rest.
    if (++steps % 200 == 0) {
      node->setLocalPosition({0, 0, 0});
      node->setLocalAngleZ(0);
      node->setLocalScale({1, 1, 1});
      anim->Reset();
      anim->setPosition({3, -2});
      anim->setRotation(90);
      anim->setScale({2, 2});
    }
    benchmark::DoNotOptimize(node->localPosition());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_TransformAnimationFixedStep);

}  // namespace
}  // namespace tl
