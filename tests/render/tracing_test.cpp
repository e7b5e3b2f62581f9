#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "motion/transform_animation.h"
#include "tracing_fixture.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
using EndStrokeType = LayerInfo::EndStrokeType;
using test::MakeLayer;
using test::Phase;
using test::TraceSettings;

constexpr float kDt = 1.0f / 60;

class TracingTest : public test::TracingTest {};

TEST(ProjectOnSegmentTest, ClampsToTheSegmentAndAnswersTheEndOfAnEmptyOne) {
  struct Case {
    Vec3 p, v, w;
    float t;
    Vec3 result;
  };
  for (Case c : {Case{{0.5f, 1, 0}, {0, 0, 0}, {1, 0, 0}, 0.5f, {0.5f, 0, 0}},
                 Case{{-2, 1, 0}, {0, 0, 0}, {1, 0, 0}, 0, {0, 0, 0}},
                 Case{{3, -1, 0}, {0, 0, 0}, {1, 0, 0}, 1, {1, 0, 0}},
                 Case{{3, 3, 0}, {2, 2, 0}, {2, 2, 0}, 0, {2, 2, 0}}}) {
    float t = -1;
    Vec3 r = StrokeLayer::ProjectOnSegment(c.p, c.v, c.w, t);
    EXPECT_FLOAT_EQ(t, c.t);
    EXPECT_TRUE(test::Near(r, c.result));
  }
}

TEST_F(TracingTest, TheSearchStaysInTheCorridorAndDoesNotJumpAcrossALoop) {
  // A hairpin: out along y = 0, back along y = 0.3. A finger on the way back, right above the
  // head, lies within reach of the return leg but only across the gap.
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}, {1, 0.3f, 0}, {0, 0.3f, 0}}}, {Tracing()});
  const auto& curves = l->m_strokeList[0]->curves();
  AnimationPos head(0, 0.2f);
  float d = StrokeLayer::FindClosestPoint(curves, head, {0.2f, 0.3f, 0}, 0.25f, 10, 0.01f, false);
  EXPECT_EQ(head, AnimationPos(0, 0.2f)) << head.n << " " << head.t;
  EXPECT_NEAR(d, 0.3f, 1e-5f);
  // Ahead on the same leg, it follows as far as the reach allows.
  d = StrokeLayer::FindClosestPoint(curves, head, {0.9f, 0.05f, 0}, 0.25f, 0.5f, 0.01f, false);
  EXPECT_NEAR(head.t, 0.7f, 1e-3f);
  EXPECT_LE(d, 0.25f);
}

TEST_F(TracingTest, TheSearchFollowsAFingerRoundASharpCorner) {
  // Down a diagonal, then straight back up (the last stroke of an N). The finger has gone round
  // the corner while the head lags just before it: the way to the corner first leads away from
  // the finger, and the head still follows it onto the second leg.
  Letter* l = Polylines({{{0, 0, 0}, {1, -1.5f, 0}, {1, 0, 0}}}, {Tracing()});
  const auto& curves = l->m_strokeList[0]->curves();
  // Wherever the search steps land about the corner.
  for (int k = 0; k < 100; ++k) {
    AnimationPos head(0, 0.99f + 0.0001f * float(k));
    const Vec3 finger{1, -1.5f + 0.02f + 0.0003f * float(k % 7), 0};
    const float d = StrokeLayer::FindClosestPoint(curves, head, finger, 0.25f, 0.1f, 0.01f, false);
    ASSERT_EQ(head.n, 1) << "head at " << 0.99f + 0.0001f * float(k);
    EXPECT_LT(d, 0.01f);
  }
  // A finger back on the diagonal does not pull the head round the corner.
  AnimationPos head(0, 0.9f);
  float d =
      StrokeLayer::FindClosestPoint(curves, head, {0.85f, -1.3f, 0}, 0.25f, 0.5f, 0.01f, false);
  EXPECT_EQ(head, AnimationPos(0, 0.9f));
  EXPECT_NEAR(d, std::hypot(0.05f, 0.05f), 1e-4f);
}

// A finger that cut the corner of an L by a few hundredths and runs on along the second leg:
// every point left before the corner lies farther from it than the head, yet the head goes on
// round the corner, wherever it waits before it.
TEST_F(TracingTest, TheSearchCarriesOnRoundACornerTheFingerCut) {
  Letter* l = Polylines({{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}}, {Tracing()});
  const auto& curves = l->m_strokeList[0]->curves();
  for (float t : {0.93f, 0.95f, 0.96f, 0.98f}) {
    AnimationPos head(0, t);
    const float d =
        StrokeLayer::FindClosestPoint(curves, head, {0.12f, 0.03f, 0}, 0.25f, 0.2f, 0.01f, false);
    EXPECT_EQ(head.n, 1) << "head waiting at " << t;
    EXPECT_NEAR(d, 0.03f, 1e-3f) << "head waiting at " << t;
  }
}

// A touch that begins off the band moves nothing; it is a mistake once the glyph's tracing has
// started, and EasyNoFault forgives it at a stroke's start.
TEST_F(TracingTest, AFarTouchMovesNothingAndCountsOnceTracingHasStarted) {
  struct Case {
    EndStrokeType type;
    bool traceFirst;
    int mistakes;
    bool offSound;
  };
  for (Case c : {Case{EndStrokeType::EasyButFault, true, 1, true},
                 Case{EndStrokeType::EasyButFault, false, 0, true},
                 Case{EndStrokeType::EasyNoFault, false, 0, false},
                 Case{EndStrokeType::EasyNoFault, true, 1, true}}) {
    Silence();
    LayerInfo t = Tracing();
    t.m_inputAnimatedParams.m_EndStrokeType = c.type;
    t.m_inputAnimatedParams.m_BackwardSpeed = 0;
    Letter* l = Polylines({{{0, 0, 0}, {2, 0, 0}}}, {t});
    if (c.traceFirst) {
      TraceSettings s;
      auto frames = test::SynthesiseTrace(*l, s);
      // Half the stroke, then lift.
      frames.resize(frames.size() / 2);
      Play(l, frames, kDt);
      Touch(l, Phase::Ended, frames.back().position);
      Touch(l, Phase::None, {});
      Silence();
    }
    const AnimationPos before = Traced(l, 0)->animEndPos;
    Touch(l, Phase::Began, {1.5f, 1});
    EXPECT_EQ(Traced(l, 0)->animEndPos, before);
    EXPECT_EQ(l->m_mistakes, c.mistakes) << int(c.type) << c.traceFirst;
    EXPECT_EQ(Playing("off"), c.offSound) << int(c.type) << c.traceFirst;
    EXPECT_EQ(Traced(l, 0)->fault(), c.offSound);
    // Held there, no further mistakes.
    Touch(l, Phase::Moved, {1.5f, 1});
    EXPECT_EQ(l->m_mistakes, c.mistakes);
  }
}

// A touch over a control is the child's only while the finger is already leading the head.
TEST_F(TracingTest, TouchesOverControlsCountOnlyWhileAdvancing) {
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}}, {Tracing()});
  auto over = [&](bool began, bool ended, Vec2 p) {
    TouchInput::touchInfo =
        TouchInfo(TouchType::OverUI, began, ended, p, began ? p : TouchInput::touchInfo.m_crtPos);
    Frame(l, kDt);
  };
  over(true, false, {0, 0});
  over(false, false, {0.02f, 0});
  EXPECT_EQ(Traced(l, 0)->animEndPos, AnimationPos(0, 0)) << "a press on a button";
  EXPECT_EQ(l->m_drawTime, 0);
  over(false, true, {0.02f, 0});
  Touch(l, Phase::None, {});
  // Traced onto a control and released there: the stroke still completes.
  auto frames = test::SynthesiseTrace(*l, TraceSettings());
  while (frames.back().phase != Phase::Ended) frames.pop_back();
  frames.pop_back();
  Play(l, frames, kDt);
  ASSERT_TRUE(Traced(l, 0)->advancing());
  over(false, false, {1, 0});
  over(false, true, {1, 0});
  EXPECT_TRUE(Traced(l, 0)->AnimationFinished(true));
  EXPECT_EQ(l->m_mistakes, 0);
}

// Tracing depends only on the touch and the time step handed to it: fed straight to the stroke
// while the frame's pointer sample stays empty, a wobbly trace that strays once records and
// counts exactly what it does when played through the glyph's frames.
TEST_F(TracingTest, TracingUsesOnlyTheTouchAndTheTimeStepItIsGiven) {
  const std::vector<std::vector<Vec3>> strokes = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
  Letter* framed = Polylines(strokes, {Tracing()});
  Letter* direct = Polylines(strokes, {Tracing()});
  TraceSettings s;
  s.jitter = 0.03f;
  s.strayStroke = 0;
  const auto frames = test::SynthesiseTrace(*framed, s);
  Play(framed, frames, kDt);
  ASSERT_TRUE(Traced(framed, 0)->AnimationFinished(true));

  TouchInput::touchInfo = TouchInfo();
  TouchInfo touch;
  for (const test::TraceFrame& f : frames) {
    touch = test::TouchFor(f.phase, test::ToWorld(*direct->node(), f.position), touch);
    float dt = kDt;
    direct->m_strokeList[0]->Advance(0, dt, touch);
  }
  EXPECT_TRUE(Traced(direct, 0)->AnimationFinished(true));
  EXPECT_EQ(direct->m_mistakes, framed->m_mistakes);
  EXPECT_GT(direct->m_mistakes, 0);
  EXPECT_EQ(direct->m_drawTime, framed->m_drawTime);
  const auto& want = framed->m_strokeList[0]->drawingRecord();
  const auto& got = direct->m_strokeList[0]->drawingRecord();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].point, want[i].point) << i;
    EXPECT_EQ(got[i].distance, want[i].distance) << i;
    EXPECT_EQ(got[i].time, want[i].time) << i;
  }
}

TEST_F(TracingTest, MovingBackwardsFromTheStartLeavesTheHeadThere) {
  Letter* l = Polylines({{{0, 0, 0}, {2, 0, 0}}}, {Tracing()});
  TraceSettings s;
  s.wrongWayStroke = 0;
  s.wrongWayLength = 0.4f;
  auto frames = test::SynthesiseTrace(*l, s);
  bool returned = false;
  Play(l, frames, kDt, [&](size_t i) {
    if (frames[i].position.x < -0.01f && !returned) {
      EXPECT_EQ(Traced(l, 0)->animEndPos, AnimationPos(0, 0)) << "frame " << i;
    }
    if (i > 0 && frames[i].position.x > frames[i - 1].position.x && frames[i].position.x > 0.05f)
      returned = true;
  });
  EXPECT_TRUE(Traced(l, 0)->AnimationFinished(true));
  EXPECT_EQ(l->m_mistakes, 0);
}

TEST_F(TracingTest, TheHeadNeverAdvancesFasterThanTheForwardSpeed) {
  LayerInfo t = Tracing();
  t.m_inputAnimatedParams.m_ForwardSpeed = 2;
  t.m_inputAnimatedParams.m_TouchMaxDist = 1;
  Letter* l = Polylines({{{0, 0, 0}, {2, 0, 0}}}, {t});
  // The finger runs ahead at 0.12 units a frame of 0.05 s, and the head catches up at the end.
  TraceSettings s;
  s.dt = 0.05f;
  s.speed = 2.4f;
  s.speedWobble = 0;
  s.restFrames = 10;
  auto frames = test::SynthesiseTrace(*l, s);
  float prev = 0;
  float most = 0;
  Play(l, frames, s.dt, [&](size_t) {
    const float x = Traced(l, 0)->animEndPos.t * 2;
    most = std::max(most, x - prev);
    prev = x;
  });
  EXPECT_NEAR(most, 0.1f, 1e-4f);
  EXPECT_TRUE(Traced(l, 0)->AnimationFinished(true));
}

TEST_F(TracingTest, LiftingMidStrokeRecedesAtTheBackwardSpeedUntilTouchedAgain) {
  LayerInfo t = Tracing();
  t.m_inputAnimatedParams.m_BackwardSpeed = 1.5f;
  Letter* l = Polylines({{{0, 0, 0}, {2, 0, 0}}}, {t});
  TraceSettings s;
  auto frames = test::SynthesiseTrace(*l, s);
  std::vector<test::TraceFrame> half(frames.begin(), frames.begin() + long(frames.size() / 2));
  Play(l, half, kDt);
  Touch(l, Phase::Ended, half.back().position);
  const float lifted = Traced(l, 0)->animEndPos.t * 2;
  ASSERT_GT(lifted, 0.5f);
  for (int i = 1; i <= 10; ++i) {
    Touch(l, Phase::None, {});
    EXPECT_NEAR(Traced(l, 0)->animEndPos.t * 2, lifted - 1.5f * kDt * float(i), 1e-4f);
  }
  EXPECT_FALSE(Traced(l, 0)->draws().empty());
  EXPECT_EQ(l->m_mistakes, 0) << "lifting is no fault";
  while (Traced(l, 0)->animEndPos != AnimationPos(0, 0)) Touch(l, Phase::None, {});
  EXPECT_TRUE(Traced(l, 0)->draws().empty());
  // Touched again at the start, the trace goes on to the end.
  Play(l, frames, kDt);
  EXPECT_TRUE(Traced(l, 0)->AnimationFinished(true));
}

// A stroke followed by a pen lift is held at its end until the finger lifts, then sounds its
// end; the last one sounds the finish and fires the finished callback once.
TEST_F(TracingTest, TheEndIsHeldUntilTheFingerLiftsThenSounds) {
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}}, {Tracing()});
  int finished = 0;
  l->SetOnInputAnimationFinished([&](Letter*, int) { ++finished; });
  TraceSettings s;
  s.restFrames = 10;
  auto frames = test::SynthesiseTrace(*l, s);
  std::vector<std::string> events;
  bool held = false;
  Play(l, frames, kDt, [&](size_t i) {
    if (Traced(l, 0)->animEndPos.t == StrokeLayer::kHeldT) held = true;
    for (const char* clip : {"strokeEnd", "finish", "fail", "off"})
      if (Playing(clip)) {
        events.push_back(std::string(clip) + "@" +
                         (frames[i].phase == Phase::Ended ? "lift" : "touch"));
        Silence();
      }
  });
  EXPECT_TRUE(held);
  EXPECT_EQ(events, (std::vector<std::string>{"strokeEnd@lift", "finish@lift"}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(l->m_mistakes, 0);
  EXPECT_GT(l->m_drawTime, 0);
}

// Precise wants the finger itself near the end and lets a held stroke recede; the easy types
// judge the traced head and keep a held stroke; EasyNoFault also forgives straying while held.
TEST_F(TracingTest, EndStrokeTypesJudgeTheEndAndTheHeldStrokeDifferently) {
  struct Case {
    EndStrokeType type;
    bool completesNearEnd;
    bool heldRecedes;
    int heldMistakes;
  };
  for (Case c : {Case{EndStrokeType::Precise, false, true, 1},
                 Case{EndStrokeType::EasyButFault, true, false, 1},
                 Case{EndStrokeType::EasyNoFault, true, false, 0}}) {
    LayerInfo t = Tracing();
    t.m_inputAnimatedParams.m_EndStrokeType = c.type;
    auto line = [&] { return Polylines({{{0, 0, 0}, {2, 0, 0}}}, {t}); };
    TraceSettings s;
    // Lifted 0.2 short of the end and 0.2 above it: the head is near the end, the finger not.
    Letter* a = line();
    auto frames = test::SynthesiseTrace(*a, s);
    std::vector<test::TraceFrame> near;
    for (const auto& f : frames)
      if (f.phase != Phase::None && f.position.x <= 1.8f) near.push_back(f);
    Play(a, near, kDt);
    Touch(a, Phase::Moved, {1.8f, 0.2f});
    Touch(a, Phase::Ended, {1.8f, 0.2f});
    EXPECT_EQ(Traced(a, 0)->AnimationFinished(true), c.completesNearEnd) << int(c.type);

    // Held at the end, then the finger strays while still down.
    Letter* b = line();
    std::vector<test::TraceFrame> held(frames.begin(), frames.end() - s.liftFrames - 1);
    Play(b, held, kDt);
    ASSERT_EQ(Traced(b, 0)->animEndPos.t, StrokeLayer::kHeldT) << int(c.type);
    Touch(b, Phase::Moved, {2, 1});
    Touch(b, Phase::Moved, {2, 1});
    EXPECT_EQ(Traced(b, 0)->animEndPos.t < StrokeLayer::kHeldT, c.heldRecedes) << int(c.type);
    EXPECT_EQ(b->m_mistakes, c.heldMistakes) << int(c.type);
  }
}

TEST_F(TracingTest, AnLShapeIsTracedAroundTheCornerWithoutLifting) {
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}}, {Tracing()});
  TraceSettings s;
  s.liftBetweenStrokes = false;
  auto frames = test::SynthesiseTrace(*l, s);
  size_t firstDone = frames.size();
  Play(l, frames, kDt, [&](size_t i) {
    if (firstDone == frames.size() && Traced(l, 0)->AnimationFinished(true)) firstDone = i;
  });
  ASSERT_LT(firstDone, frames.size());
  EXPECT_EQ(frames[firstDone].phase, Phase::Moved) << "completed at the corner, still touching";
  EXPECT_TRUE(Traced(l, 1)->AnimationFinished(true));
  EXPECT_EQ(l->m_mistakes, 0);
  // One line: the second stroke's record starts with the first one's last sample.
  const auto& a = l->m_strokeList[0]->drawingRecord();
  const auto& b = l->m_strokeList[1]->drawingRecord();
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b.front().point, a.back().point);
  EXPECT_EQ(b.front().distToPrev, 0);
}

// Traced out of turn, a stroke is not taken for the one expected: the lower of two bars for
// the upper one (both starts within the band), a dot lifted away from the dot expected. In
// turn, the same glyphs complete.
TEST_F(TracingTest, AStrokeTracedOutOfTurnIsNotTakenForTheExpectedOne) {
  const std::vector<std::vector<Vec3>> bars = {{{-1.5f, 0.6f, 0}, {1.5f, 0.6f, 0}},
                                               {{-1.5f, -0.6f, 0}, {1.5f, -0.6f, 0}}};
  const std::vector<std::vector<Vec3>> dots = {{{0, 1, 0}}, {{0, -1, 0}}};
  for (const auto* strokes : {&bars, &dots}) {
    for (EndStrokeType type :
         {EndStrokeType::EasyNoFault, EndStrokeType::EasyButFault, EndStrokeType::Precise}) {
      SCOPED_TRACE(std::string(strokes == &bars ? "bars " : "dots ") + std::to_string(int(type)));
      LayerInfo t = Tracing();
      t.m_inputAnimatedParams.m_TouchMaxDist = 2.6f;
      t.m_inputAnimatedParams.m_EndStrokeType = type;
      t.m_inputAnimatedParams.m_BackwardSpeed = 0;
      Letter* swapped = Polylines(*strokes, {t});
      const auto& s = swapped->m_strokeList;
      Play(swapped, test::SynthesiseTrace({s[1].get(), s[0].get()}, TraceSettings()), kDt);
      EXPECT_FALSE(Traced(swapped, 1)->AnimationFinished(true));

      Letter* inTurn = Polylines(*strokes, {t});
      Play(inTurn, test::SynthesiseTrace(*inTurn, TraceSettings()), kDt);
      EXPECT_TRUE(Traced(inTurn, 1)->AnimationFinished(true));
      EXPECT_EQ(inTurn->m_mistakes, 0);
    }
  }
}

TEST_F(TracingTest, AssistPullsTheRecordOntoThePathAndFadesAtTheBandEdge) {
  struct Case {
    float offset;  // of the finger above the path
    float recordedY;
    float distance;
  };
  // maxDist 0.25: on the path the assist is full, at the edge none, halfway a = 0.5.
  for (Case c : {Case{0, 0, 0}, Case{0.25f, 0.25f, 0.25f}, Case{-0.25f, -0.25f, -0.25f},
                 Case{0.125f, 0.0625f, 0.0625f}}) {
    LayerInfo t = Tracing();
    t.m_inputAnimatedParams.m_AssistFactor = 1;
    Letter* l = Polylines({{{0, 0, 0}, {2, 0, 0}}}, {t});
    Touch(l, Phase::Began, {0, c.offset});
    Touch(l, Phase::Moved, {0.02f, c.offset});
    const DrawingRecord& r = l->m_strokeList[0]->drawingRecord().back();
    EXPECT_NEAR(r.point.y, c.recordedY, 1e-5f) << c.offset;
    EXPECT_NEAR(r.distance, c.distance, 1e-5f) << c.offset;
  }
}

class GuideTest : public test::TracingTest {
 protected:
  LayerInfo Guide(bool spring) {
    Node* templates = m_scene.CreateRoot("Templates", false);
    LayerInfo g = MakeLayer(DrawType::GuideAnimation);
    for (int i = 0; i < 2; ++i) {
      Node* cp = templates->CreateChild(i == 0 ? "Start" : "End");
      cp->setLocalScale({0.8f, 0.8f, 1});
      if (spring) cp->AddBehaviour<TransformAnimation>();
      g.m_checkPoints[size_t(i)] = cp;
    }
    g.m_checkPointSounds[0] = Clip("start");
    g.m_handPointer = templates->CreateChild("Hand");
    return g;
  }
};

TEST_F(GuideTest, TheStartCheckpointPopsUpPausesTheGuideAndPulsesWhileTracing) {
  LayerInfo g = Guide(true);
  g.m_guideAnimationParams.m_CheckpointPulseAmp = 0.4f;
  g.m_guideAnimationParams.m_CheckpointPulseFreq = 2;
  Letter* l = Polylines({{{0, 0, 0}, {2, 0, 0}}}, {g, Tracing()});
  StrokeLayer* guide = Layer(l, 0, DrawType::GuideAnimation);
  Touch(l, Phase::None, {});
  Node* cp = l->m_Layers[0].GetCheckPoint(0);
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->parent(), l->node());
  EXPECT_EQ(cp->localScale(), Vec3(0.05f, 0.05f, 1)) << "pops up from small";
  TransformAnimation* spring = cp->GetBehaviour<TransformAnimation>();
  EXPECT_EQ(spring->scale(), Vec2(0.8f, 0.8f));
  EXPECT_TRUE(Playing("start"));
  EXPECT_EQ(cp->localPosition(), Vec3(0, 0, -3));
  // The guide waits 0.3 s before it sets off.
  for (int i = 0; i < 15; ++i) Touch(l, Phase::None, {});
  EXPECT_EQ(guide->animEndPos, AnimationPos(0, 0));
  for (int i = 0; i < 10; ++i) Touch(l, Phase::None, {});
  EXPECT_GT(guide->animEndPos.t, 0);
  ASSERT_NE(l->m_Layers[0].handPointerInst(), nullptr);

  // Tracing: the checkpoint follows the head and pulses between 0.6 and 1 of its size.
  TraceSettings s;
  auto frames = test::SynthesiseTrace(*l, s);
  frames.resize(frames.size() / 2);
  // The guide comes first in the layer list: it places the checkpoint where the head was at
  // the start of the frame.
  float headBefore = 0;
  Play(l, frames, kDt, [&](size_t) {
    const float head = Traced(l, 0)->animEndPos.t * 2;
    if (headBefore > 0) {
      const float k = 0.6f + 0.4f * (std::sin(2 * kPi * 2 * Time::time()) + 1) / 2;
      EXPECT_NEAR(spring->scale().x, 0.8f * k, 1e-4f);
      EXPECT_NEAR(cp->localPosition().x, headBefore, 1e-5f);
    }
    headBefore = head;
  });
  EXPECT_GT(Traced(l, 0)->animEndPos.t, 0.2f);
}

TEST_F(GuideTest, TheEndCheckpointShowsOnceTheGuideArrivesAndBothGoWhenTraced) {
  LayerInfo g = Guide(false);
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}}, {g, Tracing()});
  for (int i = 0; i < 60 && !l->m_Layers[0].GetCheckPoint(1); ++i) Touch(l, Phase::None, {});
  Node* end = l->m_Layers[0].GetCheckPoint(1);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->localPosition(), Vec3(1, 0, -2));
  EXPECT_EQ(end->localScale(), Vec3(0.8f, 0.8f, 1)) << "no spring: shown at its size";
  Play(l, test::SynthesiseTrace(*l, TraceSettings()), kDt);
  Touch(l, Phase::None, {});
  EXPECT_EQ(l->m_Layers[0].GetCheckPoint(0), nullptr);
  EXPECT_EQ(l->m_Layers[0].GetCheckPoint(1), nullptr);
  EXPECT_EQ(Traced(l, 0)->animEndPos.t, StrokeLayer::kGuideDoneT);
  EXPECT_TRUE(Layer(l, 0, DrawType::GuideAnimation)->draws().empty());
}

TEST_F(GuideTest, ADotGetsNoStartCheckpointNorPauseAndIsTracedByATap) {
  LayerInfo g = Guide(true);
  Letter* l = Polylines({{{0.5f, 0.5f, 0}}}, {g, Tracing()});
  Touch(l, Phase::None, {});
  EXPECT_EQ(l->m_Layers[0].GetCheckPoint(0), nullptr);
  EXPECT_EQ(Layer(l, 0, DrawType::GuideAnimation)->waitTime(), 0);
  Play(l, test::SynthesiseTrace(*l, TraceSettings()), kDt);
  EXPECT_TRUE(Traced(l, 0)->AnimationFinished(true));
  EXPECT_EQ(l->m_mistakes, 0);
  EXPECT_FALSE(l->m_strokeList[0]->drawingRecord().empty());
}

// ---- Synthetic children on the app's font ----

class AppFontTracingTest : public test::TracingTest {
 protected:
  // The app's tracing settings: a wide band, a quick head, no recession.
  Letter* Glyph(const std::string& id) {
    LayerInfo t = Tracing();
    t.m_inputAnimatedParams.m_ForwardSpeed = 6;
    t.m_inputAnimatedParams.m_BackwardSpeed = 0;
    t.m_inputAnimatedParams.m_TouchMaxDist = 2;
    Letter* l = MakeGlyph(id, {t});
    l->m_fontSVG = SVG::Load("Fonts/ZB_F");
    l->m_soundPlayer = m_player.get();
    l->SetOnInputAnimationFinished([this](Letter*, int) { ++m_finished; });
    return Activate(l);
  }
  int m_finished = 0;
};

TEST_F(AppFontTracingTest, CleanTracesCompleteWithoutMistakesAndSloppyOnesWithMore) {
  TraceSettings clean;
  clean.jitter = 0.05f;
  TraceSettings sloppy;
  sloppy.jitter = 0.45f;
  sloppy.drift = 0.2f;
  sloppy.speed = 2.2f;
  sloppy.strayStroke = 0;
  sloppy.strayDistance = 1.6f;
  for (const char* id : {"A_41", "B_42", "e_65", "8_38"}) {
    Letter* l = Glyph(id);
    ASSERT_FALSE(l->m_strokeList.empty()) << id;
    m_finished = 0;
    Play(l, test::SynthesiseTrace(*l, clean), kDt);
    EXPECT_EQ(m_finished, 1) << id;
    EXPECT_EQ(l->m_mistakes, 0) << id;
    const float cleanDev = l->GetTracingPosDeviation();
    EXPECT_LT(cleanDev, 0.1f) << id;

    l->Restart();
    l->ResetDrawingRecord();
    m_finished = 0;
    Play(l, test::SynthesiseTrace(*l, sloppy), kDt);
    EXPECT_EQ(m_finished, 1) << id;
    EXPECT_GE(l->m_mistakes, 1) << id;
    EXPECT_GT(l->GetTracingPosDeviation(), 2 * cleanDev) << id;
  }
}

TEST_F(AppFontTracingTest, SamplesLieOneSegmentApartWithOnlyTheNewestCloser) {
  Letter* l = Glyph("e_65");
  TraceSettings s;
  s.jitter = 0.1f;
  auto frames = test::SynthesiseTrace(*l, s);
  Play(l, frames, kDt, [&](size_t i) {
    for (const auto& stroke : l->m_strokeList) {
      const auto& r = stroke->drawingRecord();
      for (size_t k = 1; k < r.size(); ++k) {
        if (r[k].distToPrev == 0) continue;
        const float gap = (r[k].point - r[k - 1].point).xy().magnitude();
        EXPECT_NEAR(gap, r[k].distToPrev, 1e-4f);
        // Only the newest sample of a touch is a partial step.
        const bool newest = k + 1 == r.size() || r[k + 1].distToPrev == 0;
        if (!newest) {
          ASSERT_NEAR(r[k].distToPrev, 0.1f, 1e-5f) << "frame " << i << " sample " << k;
        }
      }
    }
  });
  EXPECT_EQ(m_finished, 1);
  EXPECT_GT(l->m_strokeList[0]->drawingRecord().size(), 60u);
}

TEST_F(AppFontTracingTest, ATraceThatLeavesTheBandIsNotCompletedUntilItReturns) {
  Letter* l = Glyph("8_38");
  TraceSettings s;
  s.strayStroke = int(l->m_strokeList.size()) - 1;
  s.strayAt = 0.9f;
  s.strayDistance = 2;
  s.strayFrames = 90;
  auto frames = test::SynthesiseTrace(*l, s);
  bool faultSeen = false;
  Play(l, frames, kDt, [&](size_t) {
    if (Traced(l, l->m_strokeList.size() - 1)->fault()) {
      faultSeen = true;
      EXPECT_EQ(m_finished, 0);
    }
  });
  EXPECT_TRUE(faultSeen);
  EXPECT_EQ(m_finished, 1);
  EXPECT_EQ(l->m_mistakes, 1);
}

}  // namespace
}  // namespace tl
