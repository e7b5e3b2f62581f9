#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/mesh.h"
#include "platform/resource_store.h"
#include "platform/sdl/text_font.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

// The overlay's work in one frame: the frame-rate label and a line of locale markup laid out
// into a mesh that is emptied and refilled, as every frame the overlay is on.
void BM_OverlayTextFrame(benchmark::State& state) {
  const char* assets = std::getenv("TRACELING_ASSETS");
  DirectoryResourceStore store(assets && *assets ? assets : TRACELING_BINARY_DIR "/assets");
  std::string error;
  std::unique_ptr<TextFont> font = TextFont::LoadResource(store, "Fonts/Andika-Regular", &error);
  if (!font) {
    state.SkipWithError(("no text font: " + error).c_str());
    return;
  }
  const RectF fpsRect(8, 8, 300, 40), localeRect(8, 56, 600, 40);
  TextStyle fps;
  fps.fontSize = 28;
  TextStyle locale;
  locale.fontSize = 22;
  Mesh mesh;
  char label[64];
  float ms = 16.7f;
  auto frame = [&] {
    mesh.Clear();
    ms = ms > 17 ? 16.3f : ms + 0.01f;
    std::snprintf(label, sizeof label, "%.1f FPS (%.1f ms)", 1000 / ms, ms);
    AppendText(mesh, *font, fpsRect, label, fps);
    AppendText(mesh, *font, localeRect,
               "<color=#FFCC00FF>EN</color> en-CA <mspace=0.6em>TEXT_ID_TITLE</mspace>", locale);
  };
  for (int i = 0; i < 100; ++i) frame();  // the glyphs reach the atlas and the arrays grow
  size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["allocs/frame"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = double(mesh.vertices.size());
}
BENCHMARK(BM_OverlayTextFrame);

}  // namespace
}  // namespace tl
