#include <benchmark/benchmark.h>

#include "minigames/mini_game_world.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

// One frame of the squash game with 16 balls in play: their steps, collisions, bounces, spawn
// sparkles, the game's own tick and its court laid over the play area.
void BM_SquashFrameSixteenBalls(benchmark::State& state) {
  test::MiniGameWorld world;
  SquashMiniGame* game = test::SquashField(world, 16);
  auto frame = [&] {
    world.Frame(game);
    game->OnScreenResized();
    test::KeepInField(*game);
  };
  for (int i = 0; i < 30; ++i) frame();
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) frame();
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
  state.SetLabel("per frame of 16 balls");
  game->Stop();
}
BENCHMARK(BM_SquashFrameSixteenBalls);

}  // namespace
}  // namespace tl
