// The capitals' board of the shipped scene while its 26 glyphs are made and fly in: time per
// frame, and allocations per frame on a showing after the first, while glyphs are still being
// made (each loads its strokes) and once all of them only fly.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/scene_controller.h"
#include "platform/headless/headless_runner.h"
#include "screens/glyphset_screen.h"
#include "support/alloc_counter.h"
#include "support/main_scene.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// Frames from the board's activation until its last glyph has landed, and the first of them in
// which glyphs are still being made (one per 0.02 s physics step).
constexpr int kFlyInFrames = 90;
constexpr int kMakingFrames = 34;

void BM_BoardFlyInFrame(benchmark::State& state) {
  test::HeadlessMainScene app;
  if (!app.Load()) {
    state.SkipWithError(app.error.c_str());
    return;
  }
  HeadlessRunner runner(app.platform, app.scene, 1.0f / 60);
  SceneController* c = SceneController::instance();
  SceneScreen* menu = app.scene.Find("/MainMenu")->GetBehaviour<SceneScreen>();
  auto* board = app.scene.Find("/Glyphset")->GetBehaviour<GlyphsetScreen>();
  c->exerciseType = SceneController::ExerciseType::ABC;
  auto show = [&] {
    c->GoToScreen(board);
    runner.Frames(kFlyInFrames);
    c->GoToScreen(menu);
    runner.Frames(1);
  };
  show();  // the first showing loads the glyphs and fills the pools
  size_t makingAllocs = 0, flyingAllocs = 0;
  int64_t frames = 0, showings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c->GoToScreen(board);
    state.ResumeTiming();
    const size_t before = test::AllocCounter::Count();
    runner.Frames(kMakingFrames);
    const size_t made = test::AllocCounter::Count();
    runner.Frames(kFlyInFrames - kMakingFrames);
    makingAllocs += made - before;
    flyingAllocs += test::AllocCounter::Count() - made;
    frames += kFlyInFrames;
    ++showings;
    state.PauseTiming();
    c->GoToScreen(menu);
    runner.Frames(1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(frames);
  state.counters["frame_us"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const double n = double(std::max<int64_t>(showings, 1));
  state.counters["allocs/making_frame"] = double(makingAllocs) / n / kMakingFrames;
  state.counters["allocs/flying_frame"] = double(flyingAllocs) / n / (kFlyInFrames - kMakingFrames);
  DebugHelper::StopCrashReports();
}
BENCHMARK(BM_BoardFlyInFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tl
