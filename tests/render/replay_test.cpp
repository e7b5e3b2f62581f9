#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tracing_fixture.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
using test::MakeLayer;
using test::TraceSettings;

constexpr float kDt = 1.0f / 60;
constexpr float kAll = 1e9f;
const Rgba kGood{1, 1, 1, 1};
const Rgba kFail{1, 0, 0, 1};

class ReplayTest : public test::TracingTest {
 protected:
  // A glyph whose one stroke gets hand-made samples, and its replay layer.
  void SetUp() override {
    test::TracingTest::SetUp();
    m_glyph = Polylines({{{0, 0, 0}, {2, 0, 0}}}, {MakeLayer(DrawType::DrawingRecordAnimation)});
    m_stroke = m_glyph->m_strokeList[0].get();
    m_layer = Layer(m_glyph, 0, DrawType::DrawingRecordAnimation);
  }
  // A run of samples one step apart from `from` in direction dir; the first starts a touch.
  void Run(Vec3 from, Vec3 dir, int count, float time = 0, float outside = 0) {
    for (int i = 0; i < count; ++i)
      m_stroke->AddRecord(time, i == 0 ? 0 : 0.1f, outside, 0, 1, from + dir * (0.1f * float(i)));
  }
  void Mesh(StrokeLayer* layer, float maxTime = kAll) {
    layer->BuildMeshFromDrawRecord(m_stroke->drawingRecord(), maxTime, 0.5f, 0.1f, kGood, kFail,
                                   true);
  }
  static int Built(const StrokeLayer* layer) {
    int n = 0;
    for (const auto& d : layer->draws()) n += (d->m_strokeMesh.vertexCount() - 2) / 2;
    return n;
  }
  // Every vertex of every piece, in order.
  static std::vector<Vec3> Geometry(const StrokeLayer* layer) {
    std::vector<Vec3> v;
    for (const auto& d : layer->draws())
      for (const MeshInfo* m : {&d->m_beginMesh, &d->m_strokeMesh, &d->m_endMesh})
        v.insert(v.end(), m->m_vertexList.begin(), m->m_vertexList.end());
    return v;
  }
  // A second layer on the same stroke, built from scratch for comparison.
  StrokeLayer* Fresh() {
    m_fresh = std::make_unique<StrokeLayer>();
    m_fresh->Setup(m_stroke, &m_glyph->m_Layers[0], 0.1f, 0);
    return m_fresh.get();
  }

  Letter* m_glyph = nullptr;
  Stroke* m_stroke = nullptr;
  StrokeLayer* m_layer = nullptr;
  std::unique_ptr<StrokeLayer> m_fresh;
};

TEST_F(ReplayTest, EachTouchAndEachSharpTurnIsARibbonOfItsOwnWithRoundCaps) {
  Run({0, 0, 0}, {1, 0, 0}, 11);
  Mesh(m_layer);
  ASSERT_EQ(m_layer->draws().size(), 1u);
  const DrawInfo& one = *m_layer->draws()[0];
  EXPECT_EQ(one.m_strokeMesh.vertexCount(), 2 * 11 + 2);
  EXPECT_GT(one.m_beginMesh.vertexCount(), 2);
  EXPECT_GT(one.m_endMesh.vertexCount(), 2);
  // Lifting and touching again starts a second ribbon.
  Run({0, 1, 0}, {1, 0, 0}, 6);
  Mesh(m_layer);
  ASSERT_EQ(m_layer->draws().size(), 2u);
  EXPECT_EQ(m_layer->draws()[1]->m_strokeMesh.vertexCount(), 2 * 6 + 2);
  // A sharp turn within one touch splits the ribbon too.
  m_stroke->ClearDrawingRecord();
  Run({0, 0, 0}, {1, 0, 0}, 6);
  for (int i = 1; i <= 5; ++i) m_stroke->AddRecord(0, 0.1f, 0, 0, 1, {0.5f, 0.1f * float(i), 0});
  Mesh(Fresh());
  EXPECT_EQ(m_fresh->draws().size(), 2u);
  EXPECT_EQ(Built(m_fresh.get()), 11);
}

TEST_F(ReplayTest, SampleColoursBlendSmoothlyFromGoodToFail) {
  struct Case {
    float outside, along;
  };
  for (Case c : {Case{0, 0}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{1, 1}}) {
    const Rgba s = StrokeLayer::SmoothLerp(kGood, kFail, c.outside);
    EXPECT_NEAR(s.g, 1 - c.along, 1e-6f) << c.outside;
    EXPECT_EQ(s.r, 1);
  }
  Run({0, 0, 0}, {1, 0, 0}, 5, 0, 0.5f);
  Mesh(m_layer);
  for (const Rgba& c : m_layer->draws()[0]->m_strokeMesh.m_colorList) EXPECT_NEAR(c.b, 0.5f, 1e-6f);
}

TEST_F(ReplayTest, QuadsSitEveryFewSamplesAndOnTheNewestAndMayKeepTheirOrientation) {
  // A diagonal run of 11 samples; with two skipped, quads on 0, 3, 6, 9 and the last.
  Run({0, 0, 0}, Vec3(1, 1, 0).normalized(), 11);
  const auto& record = m_stroke->drawingRecord();
  for (bool fixed : {false, true}) {
    StrokeLayer* layer = Fresh();
    layer->BuildQuadsFromDrawRecord(record, kAll, 0.5f, 2, kGood, kFail, fixed, true);
    ASSERT_EQ(layer->draws().size(), 1u);
    const MeshInfo& m = layer->draws()[0]->m_strokeMesh;
    EXPECT_EQ(m.m_meshType, MeshInfo::TesselationType::Quads);
    ASSERT_EQ(m.vertexCount(), 20);
    EXPECT_EQ(m.m_triangleList.size(), 30u);
    const int at[] = {0, 3, 6, 9, 10};
    for (int q = 0; q < 5; ++q) {
      const Vec3* v = &m.m_vertexList[size_t(4 * q)];
      Vec3 norm;
      const Vec3 centre = StrokeLayer::GetRecordPositionAt(at[q], record, norm);
      EXPECT_TRUE(test::Near((v[0] + v[3]) * 0.5f, centre)) << q;
      EXPECT_NEAR((v[3] - v[0]).magnitude(), 0.5f * std::sqrt(2.0f), 1e-5f) << "side = weight";
      // Fixed: the sides lie along the screen axes; else along the motion (45 degrees here).
      const Vec3 side = v[1] - v[0];
      if (fixed) {
        EXPECT_NEAR(std::fabs(side.x) * std::fabs(side.y), 0, 1e-6f);
      } else {
        EXPECT_NEAR(std::fabs(side.x), std::fabs(side.y), 1e-5f);
      }
    }
  }
  // Built as the samples arrive, the trail is the same as built at once.
  m_stroke->ClearDrawingRecord();
  StrokeLayer* grown = m_layer;
  for (int i = 0; i < 11; ++i) {
    m_stroke->AddRecord(0, i == 0 ? 0 : 0.1f, 0, 0, 1, {0.1f * float(i), 0.02f * float(i % 2), 0});
    grown->BuildQuadsFromDrawRecord(record, kAll, 0.5f, 2, kGood, kFail, false, true);
  }
  StrokeLayer* once = Fresh();
  once->BuildQuadsFromDrawRecord(record, kAll, 0.5f, 2, kGood, kFail, false, true);
  EXPECT_EQ(Geometry(grown), Geometry(once));
}

// The tracing replaces its newest sample every frame: the replay rebuilds only the newest
// samples, and the result is what a build from scratch gives.
TEST_F(ReplayTest, ReplacingTheNewestSampleRebuildsOnlyTheNewest) {
  Run({0, 0, 0}, {1, 0, 0}, 10);
  m_stroke->AddRecord(0, 0.04f, 0, 0, 1, {0.94f, 0.01f, 0});
  Mesh(m_layer);
  const DrawInfo* piece = m_layer->draws()[0].get();
  const std::vector<Vec3> before = piece->m_strokeMesh.m_vertexList;
  m_stroke->RemoveLastRecord();
  m_stroke->AddRecord(0, 0.1f, 0, 0, 1, {1.0f, 0.02f, 0});
  m_stroke->AddRecord(0, 0.05f, 0, 0, 1, {1.05f, 0.03f, 0});
  Mesh(m_layer);
  ASSERT_EQ(m_layer->draws().size(), 1u);
  EXPECT_EQ(m_layer->draws()[0].get(), piece) << "the ribbon is extended in place";
  const auto& after = piece->m_strokeMesh.m_vertexList;
  // Pairs of samples 0 to 8 (after the doubled first pair) are untouched.
  for (size_t i = 0; i < 2 * 10; ++i) EXPECT_EQ(after[i], before[i]) << i;
  StrokeLayer* fresh = Fresh();
  Mesh(fresh);
  EXPECT_EQ(Geometry(m_layer), Geometry(fresh));
}

// ---- The replay layer's clock over a traced glyph ----

class ReplayClockTest : public test::TracingTest {
 protected:
  Letter* Traced2(DrawingRecordAnimation mode) {
    LayerInfo replay = MakeLayer(DrawType::DrawingRecordAnimation);
    replay.Apply(mode);
    return Polylines({{{0, 0, 0}, {1.5f, 0, 0}}, {{0, 1, 0}, {1.5f, 1, 0}}}, {Tracing(), replay});
  }
  static int Built(const Letter* l, size_t stroke) {
    int n = 0;
    for (const auto& d : l->m_strokeList[stroke]->GetLayerStroke(1)->draws())
      n += (d->m_strokeMesh.vertexCount() - 2) / 2;
    return n;
  }
  static int Samples(const Letter* l, size_t stroke) {
    return int(l->m_strokeList[stroke]->drawingRecord().size());
  }
};

TEST_F(ReplayClockTest, RealTimeShowsEachSampleInTheFrameItIsRecorded) {
  Letter* l = Traced2(DrawingRecordAnimation::RealTime);
  auto frames = test::SynthesiseTrace(*l, TraceSettings());
  Play(l, frames, kDt, [&](size_t i) {
    for (size_t s = 0; s < 2; ++s) ASSERT_EQ(Built(l, s), Samples(l, s)) << "frame " << i;
  });
  EXPECT_TRUE(l->AnimationFinished(0, true));
  EXPECT_GT(Samples(l, 1), 10);

  // Replayed after a reset, the record grows again at the pace it was drawn.
  l->ResetAnimation(1);
  EXPECT_EQ(Built(l, 0), 0);
  const float drawn = l->m_strokeList[0]->drawingRecord().back().time;
  float clock = 0;
  while (clock < drawn) {
    Frame(l, kDt);
    clock += kDt;
    int due = 0;
    for (const DrawingRecord& r : l->m_strokeList[0]->drawingRecord()) due += r.time <= clock;
    ASSERT_EQ(Built(l, 0), due) << clock;
  }
}

TEST_F(ReplayClockTest, DelayedShowsTheWholeRecordOnceTheGlyphIsTraced) {
  Letter* l = Traced2(DrawingRecordAnimation::Delayed);
  auto frames = test::SynthesiseTrace(*l, TraceSettings());
  bool shown = false;
  Play(l, frames, kDt, [&](size_t i) {
    const bool traced = l->AnimationFinished(0, true);
    if (!traced) {
      ASSERT_EQ(Built(l, 0) + Built(l, 1), 0) << "frame " << i;
    }
    if (traced && !shown) {
      shown = true;
      EXPECT_EQ(Built(l, 0), Samples(l, 0));
      EXPECT_EQ(Built(l, 1), Samples(l, 1));
    }
  });
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tl
