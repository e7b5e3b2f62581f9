// A screen of 60 controls: a steady frame (layout, events, drawing), a frame in which one
// label changes, and the hit test of a touch.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/headless/recording_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "support/alloc_counter.h"
#include "ui/ui_fixture.h"
#include "ui/ui_screen.h"

namespace tl {
namespace {

// The screens load their pictures from the build's assembled assets unless told otherwise.
const bool kAssetsSet = [] {
  // Runs during static initialisation, before any benchmark builds a screen. With overwrite 0, a
  // value already set in the environment wins.
  setenv("TRACELING_ASSETS", TRACELING_BINARY_DIR "/assets", /*overwrite=*/0);
  return true;
}();

// Call it right after the timed loop: allocations made since allocsBefore was taken are divided by
// the iteration count, so 500 over 1000 frames reports 0.5.
void Report(benchmark::State& state, test::UiScreen& ui, size_t allocsBefore) {
  state.counters["allocs/frame"] = benchmark::Counter(
      double(test::AllocCounter::Count() - allocsBefore), benchmark::Counter::kAvgIterations);
  // A single reading taken after the loop, not an average over iterations.
  state.counters["draws"] = double(ui.platform.recordingRenderer().view(0).draws.size());
}

void BM_UiSixtyControlsSteadyFrame(benchmark::State& state) {
  test::UiScreen ui;
  ui.Load(test::SixtyControls());
  // Ten untimed frames keep first-frame work out of both the timing and the allocation count.
  ui.Frame(10);
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) ui.Frame();
  Report(state, ui, before);
}
BENCHMARK(BM_UiSixtyControlsSteadyFrame);

void BM_UiSixtyControlsFrameWithALabelChange(benchmark::State& state) {
  test::UiScreen ui;
  ui.Load(test::SixtyControls());
  Label* label = ui.N("/Canvas/List/Grid/B5/Label")->GetBehaviour<Label>();
  const char* texts[] = {"Go 5", "Went 5"};
  ui.Frame(10);
  // Shows Go 5, Went 5, Go 5, Went 5, so the first use of either text falls before the count
  // starts.
  for (int i = 0; i < 4; ++i) {
    label->setText(texts[i % 2]);
    ui.Frame();
  }
  const size_t before = test::AllocCounter::Count();
  int i = 0;
  for (auto _ : state) {
    label->setText(texts[++i % 2]);
    ui.Frame();
  }
  Report(state, ui, before);
}
BENCHMARK(BM_UiSixtyControlsFrameWithALabelChange);

void BM_UiHitTestOfATouch(benchmark::State& state) {
  test::UiScreen ui;
  ui.Load(test::SixtyControls());
  // The loop below runs no frames, so the hit tests all query the screen as these two leave it.
  ui.Frame(2);
  const Vec2 points[] = {{100, 1800}, {540, 960}, {900, 300}, {300, 120}, {10, 10}};
  const size_t before = test::AllocCounter::Count();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The modulus must match the number of points; the sixth call starts again at the first.
    hits += EventSystem::NodeAt(points[i++ % 5]) != nullptr;
    // Keeps the compiler from discarding the otherwise unused hit count.
    benchmark::DoNotOptimize(hits);
  }
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiHitTestOfATouch);

}  // namespace
}  // namespace tl
