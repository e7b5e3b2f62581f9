#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/svg.h"
#include "input/touch_input.h"
#include "motion/transform_animation.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/letter.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"
#include "support/alloc_counter.h"
#include "support/layers.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
constexpr float kDt = 1.0f / 60;

std::shared_ptr<SVG> DemoFont() {
  const std::string path = std::string(TRACELING_SOURCE_DIR) + "/tests/data/render/demo_font.svg";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return SVG::Parse(text.str(), path);
}

// Every layer of this glyph has rounded heads.
LayerInfo Layer(DrawType type, LayerInfo::MapType map, const std::shared_ptr<Material>& material) {
  return test::MappedLayer(type, material, map, LayerInfo::MapType::RoundedHead);
}

// The finger of a child tracing every stroke at 1.5 units a second with a slight wobble,
// lifting between strokes: one touch sample per frame, in glyph units.
std::vector<TouchInfo> FingerPath(const Letter& letter) {
  std::vector<TouchInfo> out;
  Vec2 prev;
  auto emit = [&](TouchType type, bool began, bool ended, Vec2 p) {
    out.emplace_back(type, began, ended, p, began ? p : prev);
    prev = p;
  };
  for (const auto& stroke : letter.m_strokeList) {
    const auto& curves = stroke->curves();
    AnimationPos pos;
    float travelled = 0;
    for (int frame = 0;; ++frame) {
      const Curve& c = *curves[size_t(pos.n)];
      const Vec3 at = c.GetPosition(pos.t) +
                      c.GetNormalSafe(pos.t, 0.01f) * (0.06f * std::sin(travelled * 9.0f));
      emit(TouchType::OutsideUI, frame == 0, false, at.xy());
      float step = 1.5f * kDt;
      travelled += step;
      if (!StrokeLayer::IteratePosition(curves, pos, step, true)) break;
    }
    for (int i = 0; i < 3; ++i) emit(TouchType::OutsideUI, false, false, prev);
    emit(TouchType::OutsideUI, false, true, prev);
    for (int i = 0; i < 4; ++i) emit(TouchType::None, false, false, {});
  }
  return out;
}

// An exercise glyph with all five layers over a four-stroke glyph (a corner, two bars, a
// curve): outline, demonstration with hand, guide with checkpoints and hand, tracing, and the
// replay drawn in real time under the finger.
struct Exercise {
  Scene scene;
  Letter* letter = nullptr;

  Exercise() {
    scene.MakeActive();
    Camera* camera = scene.CreateRoot("Camera")->AddBehaviour<Camera>();
    camera->m_isMain = true;
    auto material = std::make_shared<Material>();
    Node* templates = scene.CreateRoot("Templates", false);
    Node* hand = templates->CreateChild("Hand");
    Node* start = templates->CreateChild("Start");
    Node* end = templates->CreateChild("End");
    start->AddBehaviour<TransformAnimation>();
    end->AddBehaviour<TransformAnimation>();

    LayerInfo demo = Layer(DrawType::AutoAnimated, LayerInfo::MapType::LocalFixed, material);
    demo.m_handPointer = hand;
    demo.m_autoAnimatedParams.m_AnimSpeed = 6;
    LayerInfo guide = Layer(DrawType::GuideAnimation, LayerInfo::MapType::LocalMobile, material);
    guide.m_waitForLayerFinished = DrawType::AutoAnimated;
    guide.m_handPointer = hand;
    guide.m_checkPoints = {start, end};
    LayerInfo tracing = Layer(DrawType::InputAnimated, LayerInfo::MapType::LocalFixed, material);
    tracing.m_waitForLayerFinished = DrawType::AutoAnimated;
    tracing.m_inputAnimatedParams.m_ForwardSpeed = 6;
    tracing.m_inputAnimatedParams.m_BackwardSpeed = 0;
    tracing.m_inputAnimatedParams.m_TouchMaxDist = 2;
    LayerInfo replay =
        Layer(DrawType::DrawingRecordAnimation, LayerInfo::MapType::LocalFixed, material);
    replay.Apply(DrawingRecordAnimation::RealTime);

    Node* node = scene.CreateRoot("Glyph", false);
    letter = node->AddBehaviour<Letter>();
    letter->m_id = "four_4";
    letter->m_fontSVG = DemoFont();
    letter->m_Layers = {Layer(DrawType::Static, LayerInfo::MapType::Global, material), demo, guide,
                        tracing, replay};
    node->SetActive(true);
  }
};

// One engine frame of the exercise glyph while the child traces it. Each round restarts the
// glyph and runs its demonstration untimed; the frames of the trace are timed.
void BM_TracingFrame(benchmark::State& state) {
  Exercise g;
  Engine engine(g.scene, {nullptr, nullptr, [] { Graphics::RenderFrame(); }});
  const std::vector<TouchInfo> finger = FingerPath(*g.letter);
  size_t next = finger.size();
  auto newRound = [&] {
    TouchInput::touchInfo = TouchInfo();
    g.letter->Restart();
    g.letter->ResetDrawingRecord();
    for (int i = 0; i < 4000 && !g.letter->AnimationFinished(1, true); ++i) engine.Frame(kDt);
    next = 0;
  };
  // Warm-up: one whole round.
  newRound();
  while (next < finger.size()) {
    TouchInput::touchInfo = finger[next++];
    engine.Frame(kDt);
  }
  const bool tracedOnce = g.letter->AnimationFinished(3, true);
  newRound();

  size_t allocations = 0;
  for (auto _ : state) {
    if (next >= finger.size()) {
      state.PauseTiming();
      newRound();
      state.ResumeTiming();
    }
    TouchInput::touchInfo = finger[next++];
    const size_t before = test::AllocCounter::Count();
    engine.Frame(kDt);
    allocations += test::AllocCounter::Count() - before;
  }
  TouchInput::touchInfo = TouchInfo();
  if (!tracedOnce) state.SkipWithError("the synthetic finger did not trace the glyph");
  state.counters["frames/trace"] = double(finger.size());
  state.counters["allocs/frame"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TracingFrame);

}  // namespace
}  // namespace tl
