#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "geometry/svg.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/letter.h"
#include "render/stroke_layer.h"
#include "support/alloc_counter.h"
#include "support/layers.h"

namespace tl {
namespace {

std::shared_ptr<SVG> DemoFont() {
  const std::string path = std::string(TRACELING_SOURCE_DIR) + "/tests/data/render/demo_font.svg";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return SVG::Parse(text.str(), path);
}

// A four-stroke glyph (a corner, two bars and a curve) with an outline and a demonstration.
struct Glyph {
  Scene scene;
  Letter* letter = nullptr;

  explicit Glyph(float segmentLength) {
    scene.MakeActive();
    Camera* camera = scene.CreateRoot("Camera")->AddBehaviour<Camera>();
    camera->m_isMain = true;
    auto material = std::make_shared<Material>();
    Node* node = scene.CreateRoot("Glyph", false);
    letter = node->AddBehaviour<Letter>();
    letter->m_id = "four_4";
    letter->m_fontSVG = DemoFont();
    letter->m_segmentLength = segmentLength;
    letter->m_Layers = {
        test::MappedLayer(LayerInfo::DrawType::Static, material, LayerInfo::MapType::LocalFixed,
                          LayerInfo::MapType::RoundedHead),
        test::MappedLayer(LayerInfo::DrawType::AutoAnimated, material,
                          LayerInfo::MapType::LocalMobile, LayerInfo::MapType::LocalMobile)};
    node->SetActive(true);
  }
};

// Every stroke layer of the glyph rebuilt from scratch, as a layer does whenever its animation
// advances: ribbon and caps, texture coordinates, vertex colours.
void BM_RebuildGlyphLayers(benchmark::State& state) {
  Glyph g(0.1f);
  size_t vertices = 0;
  auto rebuild = [&] {
    vertices = 0;
    for (auto& stroke : g.letter->m_strokeList) {
      for (auto& layer : stroke->layers()) {
        layer->BuildFromCurves(stroke->curves(), layer->m_layerInfo->m_weight, 0.1f);
        layer->BuildTexCoord(0);
        layer->BuildVertexColor();
        for (auto& d : layer->draws())
          vertices += size_t(d->m_beginMesh.vertexCount() + d->m_strokeMesh.vertexCount() +
                             d->m_endMesh.vertexCount());
      }
    }
    // One rebuild per frame, as an animating layer does.
    Time::EndFrame();
  };
  for (int i = 0; i < 4; ++i) rebuild();
  // Counted around the rebuild only: the library's own bookkeeping stays out.
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = test::AllocCounter::Count();
    rebuild();
    allocations += test::AllocCounter::Count() - before;
  }
  state.counters["vertices"] = double(vertices);
  state.counters["vertices/s"] =
      benchmark::Counter(double(vertices), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["allocs/rebuild"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RebuildGlyphLayers);

// One engine frame of the glyph while its demonstration runs (60 frames a second); the glyph
// restarts whenever the demonstration has finished.
void BM_DemonstrationFrame(benchmark::State& state) {
  Glyph g(0.1f);
  Engine engine(g.scene, {nullptr, nullptr, [] { Graphics::RenderFrame(); }});
  // Warm-up: one whole demonstration, then a restart.
  for (int i = 0; i < 2000 && !g.letter->AnimationFinished(1, true); ++i) engine.Frame(1.0f / 60);
  g.letter->Restart();
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = test::AllocCounter::Count();
    engine.Frame(1.0f / 60);
    allocations += test::AllocCounter::Count() - before;
    if (g.letter->AnimationFinished(1, true)) {
      state.PauseTiming();
      g.letter->Restart();
      state.ResumeTiming();
    }
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemonstrationFrame);

}  // namespace
}  // namespace tl
