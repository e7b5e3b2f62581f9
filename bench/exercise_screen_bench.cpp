#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "exercise/input_script.h"
#include "platform/camera.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/scripted_input.h"
#include "support/alloc_counter.h"
#include "support/main_scene.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// One frame of the app's exercise screen while the child traces A: the glyph's five layers,
// the live star bar, the glyph buttons, the progression bar and the points counter, all drawn
// by the headless renderer. Each round sets the glyph up again and waits out its demonstration
// untimed; the frames of the trace are timed. Allocations are told apart: the steady frames
// (allocs/frame) and the one frame that ends each trace (allocs/finish).
void BM_ExerciseScreenTracingFrame(benchmark::State& state) {
  test::HeadlessMainScene app;
  if (!app.Load()) {
    state.SkipWithError(app.error.c_str());
    return;
  }
  ExerciseScreen* screen = nullptr;
  for (int i = 0; i < app.scene.rootCount() && !screen; ++i)
    screen = app.scene.root(i)->GetBehaviourInChildren<ExerciseScreen>(true);
  SceneController::instance()->m_currentScreen = screen;
  HeadlessRunner runner(app.platform, app.scene, 1.0f / 60);
  InputScript script;
  std::string error;
  if (!screen ||
      !InputScript::Load(std::string(TRACELING_SOURCE_DIR) + "/tests/data/exercise/trace_A.json",
                         script, &error)) {
    state.SkipWithError(("no exercise or script: " + error).c_str());
    return;
  }
  std::unique_ptr<InputScriptPlayer> finger;
  InputScript::Phase phase = InputScript::Phase::None;
  // A sample of the finger, or false once the trace is done.
  auto feed = [&] {
    Vec2 pixel;
    if (screen->traceCompleted() || !finger->Next(screen->letter(), Camera::main(), phase, pixel))
      return false;
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
    return true;
  };
  // The glyph set up again and its demonstration watched, up to the finger's first touch.
  auto newRound = [&] {
    screen->StartGlyph("A_41");
    finger = std::make_unique<InputScriptPlayer>(script);
    while (feed() && phase != InputScript::Phase::Began) runner.Frame();
    runner.Frame();
  };
  runner.Frames(2);
  // Warm-up: one whole trace, its feedback, and a second set-up.
  newRound();
  while (feed()) runner.Frame();
  const bool traced = screen->traceCompleted();
  runner.Frames(300);
  newRound();

  size_t allocations = 0, draws = 0, frames = 0, finishAllocations = 0, finishes = 0;
  const RecordingRenderer& drawn = app.platform.recordingRenderer();
  for (auto _ : state) {
    if (!feed()) {
      state.PauseTiming();
      newRound();
      feed();
      state.ResumeTiming();
    }
    const size_t before = test::AllocCounter::Count();
    runner.Frame();
    // The frame that ends a trace scores and saves it, once: counted apart from the steady ones.
    const size_t made = test::AllocCounter::Count() - before;
    if (screen->traceCompleted()) {
      finishAllocations += made;
      ++finishes;
    } else {
      allocations += made;
    }
    for (size_t v = 0; v < drawn.lastFrameViewCount(); ++v) draws += drawn.view(v).draws.size();
    ++frames;
  }
  if (!traced) state.SkipWithError("the script did not trace A");
  state.counters["allocs/frame"] =
      frames > finishes ? double(allocations) / double(frames - finishes) : 0.0;
  state.counters["allocs/finish"] = finishes ? double(finishAllocations) / double(finishes) : 0.0;
  state.counters["draws/frame"] = frames ? double(draws) / double(frames) : 0.0;
  DebugHelper::StopCrashReports();
}
BENCHMARK(BM_ExerciseScreenTracingFrame);

}  // namespace
}  // namespace tl
