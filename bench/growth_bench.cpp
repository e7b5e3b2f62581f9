#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/svg.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/letter.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"
#include "support/alloc_counter.h"

// How the cost of meshing and animating grows with the step length, the number of strokes
// rebuilt and the number of strokes a glyph has.

namespace tl {
namespace {

LayerInfo Layer(LayerInfo::DrawType type, LayerInfo::MapType map, LayerInfo::MapType heads,
                const std::shared_ptr<Material>& material) {
  LayerInfo l;
  l.m_drawType = type;
  l.m_mapType = map;
  l.m_headsMapType = heads;
  l.m_material = material;
  return l;
}

// The four strokes of the E-like test glyph, one after the other, moved right by a glyph
// width for every four.
void MakeStroke(Stroke& s, int i) {
  const float dx = 3.0f * float(i / 4);
  switch (i % 4) {
    case 0:
      s.AddLine({dx - 1, 3, 0}, {dx - 1, -3, 0});
      s.AddLine({dx + 1.5f, -3, 0});
      break;
    case 1:
      s.AddLine({dx - 1, 3, 0}, {dx + 1.5f, 3, 0});
      break;
    case 2:
      s.AddLine({dx - 1, 0, 0}, {dx + 1, 0, 0});
      break;
    default:
      s.AddCubicBezier({dx + 1.5f, 0, 0}, {dx + 2.5f, 0, 0}, {dx + 2.5f, -3, 0},
                       {dx + 1.5f, -3, 0});
      break;
  }
}

// Strokes each with an outline layer (fixed texture, rounded heads), rebuilt whole as a layer
// does whenever its animation advances; counters give vertices per second and allocations.
struct StrokeSet {
  std::vector<std::unique_ptr<Stroke>> strokes;
  std::vector<std::unique_ptr<StrokeLayer>> layers;
  LayerInfo info;

  StrokeSet(int count, float segmentLength) {
    info = Layer(LayerInfo::DrawType::Static, LayerInfo::MapType::LocalFixed,
                 LayerInfo::MapType::RoundedHead, std::make_shared<Material>());
    for (int i = 0; i < count; ++i) {
      strokes.push_back(std::make_unique<Stroke>());
      MakeStroke(*strokes.back(), i);
      layers.push_back(std::make_unique<StrokeLayer>());
      layers.back()->Setup(strokes.back().get(), &info, segmentLength, 0);
    }
  }
  size_t Rebuild(float segmentLength) {
    size_t vertices = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
      StrokeLayer& layer = *layers[i];
      layer.BuildFromCurves(strokes[i]->curves(), info.m_weight, segmentLength);
      layer.BuildTexCoord(0);
      layer.BuildVertexColor();
      for (const auto& d : layer.draws())
        vertices += size_t(d->m_beginMesh.vertexCount() + d->m_strokeMesh.vertexCount() +
                           d->m_endMesh.vertexCount());
    }
    Time::EndFrame();
    return vertices;
  }
};

void RunRebuilds(benchmark::State& state, int strokes, float segmentLength) {
  StrokeSet set(strokes, segmentLength);
  size_t vertices = 0;
  for (int i = 0; i < 4; ++i) vertices = set.Rebuild(segmentLength);
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = test::AllocCounter::Count();
    vertices = set.Rebuild(segmentLength);
    allocations += test::AllocCounter::Count() - before;
  }
  state.counters["vertices"] = double(vertices);
  state.counters["vertices/s"] =
      benchmark::Counter(double(vertices), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["allocs/rebuild"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

// The four-stroke glyph at a step of range(0) / 1000 glyph units.
void BM_MeshGlyphAtStepLength(benchmark::State& state) {
  RunRebuilds(state, 4, float(state.range(0)) / 1000.0f);
}
BENCHMARK(BM_MeshGlyphAtStepLength)->Arg(400)->Arg(100)->Arg(25);

// range(0) strokes at the usual step of 0.1.
void BM_RebuildStrokes(benchmark::State& state) {
  RunRebuilds(state, int(state.range(0)), 0.1f);
}
BENCHMARK(BM_RebuildStrokes)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

// A font with one glyph "strokes_N" of N strokes: the test glyph's four shapes in turn, a
// glyph width apart for every four, scaled to fit (100.5 font units to a glyph unit).
std::shared_ptr<SVG> StrokesFont(int n) {
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4096\" height=\"1400\">"
      << "<g id=\"GUIDE\"><path d=\"M 0 271 H 4096\"/><path d=\"M 0 571 H 4096\"/></g>"
      << "<g id=\"GUIDE1\"><path d=\"M 0 871 H 4096\"/></g><g id=\"strokes_" << n << "\">";
  for (int i = 0; i < n; ++i) {
    const int x = 112 + 75 * (i / 4);
    switch (i % 4) {
      case 0:
        svg << "<path d=\"M " << x << " 271 V 871 H " << x + 60 << "\"/>";
        break;
      case 1:
        svg << "<path d=\"M " << x << " 271 H " << x + 60 << "\"/>";
        break;
      case 2:
        svg << "<path d=\"M " << x << " 571 H " << x + 50 << "\"/>";
        break;
      default:
        svg << "<path d=\"M " << x + 60 << " 571 C " << x + 90 << " 571 " << x + 90 << " 871 "
            << x + 60 << " 871\"/>";
        break;
    }
  }
  svg << "</g></svg>";
  return SVG::Parse(svg.str(), "strokes font");
}

// One engine frame of a glyph of range(0) strokes with an outline and its demonstration; the
// glyph restarts whenever the demonstration has finished.
void BM_DemonstrationFrameStrokes(benchmark::State& state) {
  const int n = int(state.range(0));
  Scene scene;
  scene.MakeActive();
  Camera* camera = scene.CreateRoot("Camera")->AddBehaviour<Camera>();
  camera->m_isMain = true;
  auto material = std::make_shared<Material>();
  Node* node = scene.CreateRoot("Glyph", false);
  Letter* letter = node->AddBehaviour<Letter>();
  letter->m_id = "strokes_" + std::to_string(n);
  letter->m_fontSVG = StrokesFont(n);
  letter->m_Layers = {Layer(LayerInfo::DrawType::Static, LayerInfo::MapType::LocalFixed,
                            LayerInfo::MapType::RoundedHead, material),
                      Layer(LayerInfo::DrawType::AutoAnimated, LayerInfo::MapType::LocalMobile,
                            LayerInfo::MapType::LocalMobile, material)};
  node->SetActive(true);
  Engine engine(scene, {nullptr, nullptr, [] { Graphics::RenderFrame(); }});
  for (int i = 0; i < 20000 && !letter->AnimationFinished(1, true); ++i) engine.Frame(1.0f / 60);
  if (!letter->AnimationFinished(1, true)) state.SkipWithError("the demonstration never ended");
  letter->Restart();
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = test::AllocCounter::Count();
    engine.Frame(1.0f / 60);
    allocations += test::AllocCounter::Count() - before;
    if (letter->AnimationFinished(1, true)) {
      state.PauseTiming();
      letter->Restart();
      state.ResumeTiming();
    }
  }
  state.counters["strokes"] = double(letter->m_strokeList.size());
  state.counters["allocs/frame"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemonstrationFrameStrokes)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

}  // namespace
}  // namespace tl
