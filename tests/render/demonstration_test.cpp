/*
 * Steps glyphs through their demonstration with a fixed frame time and checks how far the strokes'
 * layers have got after a counted number of frames. A test configures LayerInfo values, builds a
 * letter from polylines or a glyph name, and advances it with Frame or FramesUntil. It then reads
 * the results from the stroke layers, the hand instance or the audio channels. The expected counts
 * follow from speed, line length and pauses, so changing the frame time or the settings in Demo
 * shifts many of them together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_player.h"
#include "input/touch_input.h"
#include "platform/audio_source.h"
#include "render_fixture.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
using test::MakeLayer;

// 1/16 s: every walk of these tests lands exactly on the strokes' ends.
constexpr float kDt = 0.0625f;

class DemonstrationTest : public test::GlyphTest {
 protected:
  // The three pauses differ on purpose, so a measured pause tells which rule was chosen. At the
  // default speed of 2 a line of length 1 takes 0.5 s, which is 8 frames of kDt; the frame counts
  // in the tests build on that.
  static LayerInfo Demo(float speed = 2) {
    LayerInfo d = MakeLayer(DrawType::AutoAnimated);
    d.m_autoAnimatedParams.m_AnimSpeed = speed;
    d.m_autoAnimatedParams.m_StrokeContinueChangeIdleTime = 0.25f;
    d.m_autoAnimatedParams.m_StrokeDirChangeIdleTime = 0.5f;
    d.m_autoAnimatedParams.m_StrokePosChangeIdleTime = 1;
    return d;
  }
  // The layer argument is the index in the list of LayerInfo given to the glyph, so with several
  // layers the order of that list decides which one a test looks at.
  static StrokeLayer* Layer(Letter* l, size_t stroke, int layer = 0) {
    return l->m_strokeList[stroke]->GetLayerStroke(layer);
  }
};

// Seven frames are 0.4375 s, which at speed 2 puts the head at 0.875 of the unit line; the eighth
// reaches the end exactly. The second half uses one long frame to show that time is not lost at a
// stroke's end.
TEST_F(DemonstrationTest, DrawsAtItsSpeedAndHandsTheTimeLeftToTheNextStroke) {
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}}, {Demo()});
  for (int i = 0; i < 7; ++i) Frame(l, kDt);
  EXPECT_FALSE(Layer(l, 0)->AnimationFinished(true));
  EXPECT_FLOAT_EQ(Layer(l, 0)->animEndPos.t, 0.875f);
  Frame(l, kDt);
  EXPECT_TRUE(Layer(l, 0)->AnimationFinished(true));
  // The ribbon follows the head.
  const auto& v = Layer(l, 0)->draws()[0]->m_strokeMesh.m_vertexList;
  EXPECT_NEAR(v.back().x, 1, 1e-5f);

  struct Case {
    float continueTime;
    float secondT;
  };
  // 0.6 s draws the first stroke in 0.5 s; what is left, less both halves of the pause, draws
  // the second at 2 units per second.
  for (Case c : {Case{0, 0.2f}, Case{0.06f, 0.08f}, Case{0.1f, 0}}) {
    LayerInfo d = Demo();
    d.m_autoAnimatedParams.m_StrokeContinueChangeIdleTime = c.continueTime;
    Letter* g = Polylines({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}}, {d});
    Frame(g, 0.6f);
    EXPECT_TRUE(Layer(g, 0)->AnimationFinished(true)) << c.continueTime;
    EXPECT_NEAR(Layer(g, 1)->animEndPos.t, c.secondT, 1e-5f) << c.continueTime;
  }
}

// With speed 0 the pauses configured in Demo must not hold the strokes back either: two lines and
// a single-point dot are all finished by one frame. The callback count of 1 shows that the end is
// reported once for the glyph, not once per stroke.
TEST_F(DemonstrationTest, SpeedZeroDrawsTheWholeGlyphInTheFirstFrameWithoutAHand) {
  Node* templates = m_scene.CreateRoot("Templates", false);
  LayerInfo d = Demo(0);
  d.m_handPointer = templates->CreateChild("Hand");
  int calls = 0;
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, {{3, 3, 0}}}, {d});
  l->SetOnAutoAnimationFinished([&](Letter*, int) { ++calls; });
  Frame(l, kDt);
  EXPECT_TRUE(l->AnimationFinished(0, true));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(l->m_Layers[0].handPointerInst(), nullptr);
  for (size_t s = 0; s < 3; ++s) EXPECT_FALSE(Layer(l, s)->draws().empty()) << s;
}

// The pause comes from comparing the end of one stroke with the start of the next: same point and
// direction, same point with a new direction, or a different point. A single-point stroke counts
// as a pen lift even when it touches its neighbour.
TEST_F(DemonstrationTest, PauseBetweenStrokesDependsOnHowTheyMeet) {
  struct Case {
    const char* name;
    std::vector<Vec3> second;
    float pause;
  };
  const std::vector<Vec3> first = {{0, 0, 0}, {1, 0, 0}};
  for (const Case& c :
       {Case{"runs on", {{1, 0, 0}, {2, 0, 0}}, 0.25f}, Case{"turns", {{1, 0, 0}, {1, 1, 0}}, 0.5f},
        Case{"pen lifted", {{0, 1, 0}, {1, 1, 0}}, 1}, Case{"dot at the end", {{1, 0, 0}}, 1}}) {
    Letter* l = Polylines({first, c.second}, {Demo()});
    const StrokeLayer* layer = Layer(l, 0);
    EXPECT_FLOAT_EQ(layer->GetStrokeChangeTime(l->m_strokeList[0].get(), l->m_strokeList[1].get()),
                    c.pause)
        << c.name;
    // Eight frames draw the first stroke; half the pause follows it, half precedes the second.
    int frames = FramesUntil(l, kDt, [&] { return Layer(l, 1)->animEndPos != AnimationPos(); });
    EXPECT_EQ(frames, 9 + int(c.pause / kDt)) << c.name;
  }

  // A dot first is a pen lift too; without a stroke on one side the pen is lifted.
  Letter* dots = Polylines({{{1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}}, {Demo()});
  const StrokeLayer* layer = Layer(dots, 0);
  EXPECT_FLOAT_EQ(
      layer->GetStrokeChangeTime(dots->m_strokeList[0].get(), dots->m_strokeList[1].get()), 1);
  EXPECT_FLOAT_EQ(layer->GetStrokeChangeTime(dots->m_strokeList[1].get(), nullptr), 1);
}

TEST_F(DemonstrationTest, BeginAndEndPausesDelayTheStartAndTheFinish) {
  LayerInfo d = Demo();
  d.m_autoAnimatedParams.m_BeginFirstStrokeIdleTime = 0.25f;
  d.m_autoAnimatedParams.m_EndLastStrokeIdleTime = 0.5f;
  bool finished = false;
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}}, {d});
  l->SetOnAutoAnimationFinished([&](Letter*, int) { finished = true; });
  // The pause of 0.25 s covers 4 frames and the fifth moves the head. The later count starts from
  // that frame, so 7 more complete the line and 8 cover the end pause of 0.5 s, 20 frames in
  // total.
  EXPECT_EQ(FramesUntil(l, kDt, [&] { return Layer(l, 0)->animEndPos.t > 0; }), 5);
  EXPECT_TRUE(Layer(l, 0)->AnimationStarted(true));
  // Drawn after 4 + 8 frames, finished 8 frames later.
  EXPECT_EQ(FramesUntil(l, kDt, [&] { return finished; }), 7 + 8);
}

// The template lives under an inactive root, so a visible hand proves that a separate instance was
// made under the glyph's node. The uneven scale of 2 by 3 shows that mirroring flips only x and
// keeps the template's proportions.
TEST_F(DemonstrationTest, HandFollowsThePenMirroredForLeftHandedChildrenAndHidesAtTheEnd) {
  Node* templates = m_scene.CreateRoot("Templates", false);
  Node* hand = templates->CreateChild("Hand");
  hand->setLocalScale({2, 3, 1});
  for (bool left : {false, true}) {
    LayerInfo d = Demo();
    d.m_handPointer = hand;
    Letter* l = MakeGlyph("line_1", {d});
    l->m_leftHanded = left;
    Activate(l);
    Frame(l, kDt);
    Frame(l, kDt);
    Node* inst = l->m_Layers[0].handPointerInst();
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->parent(), l->node());
    EXPECT_TRUE(inst->activeInHierarchy());
    // The sign drives both offset and mirroring. For the right hand c is -1, giving x = 0.125 +
    // 0.55 = 0.675 and scale x = 2; for the left hand c is 1, giving x = -0.425 and scale x = -2.
    const float c = left ? 1.0f : -1.0f;
    // Placed at the pen as it was at the start of the frame: 0.125 along.
    EXPECT_TRUE(test::Near(inst->localPosition(), {0.125f - 0.55f * c, -0.58f, -3}));
    EXPECT_EQ(inst->localScale(), Vec3(-c * 2, 3, 1));
    FramesUntil(l, kDt, [&] { return l->AnimationFinished(0, true); });
    // One more frame is needed because the hand is checked for hiding in the frame after the one
    // that finishes the layer.
    Frame(l, kDt);
    EXPECT_FALSE(inst->activeSelf()) << left;
  }
}

TEST_F(DemonstrationTest, DrawingSoundLoopsPerStrokeAndTheFinishSoundEndsTheGlyph) {
  Node* audio = m_scene.CreateRoot("Audio");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 3; ++i) sources.push_back(audio->AddBehaviour<AudioSource>());
  SoundPlayer player(audio);
  auto tone = [](const char* name) {
    return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(8000, 0.1f));
  };
  AudioClipPtr drawing = tone("drawing"), finish = tone("finish");
  LayerInfo d = Demo();
  d.m_autoAnimatedParams.m_DrawingSound = drawing;
  d.m_autoAnimatedParams.m_FinishSound = finish;
  // With the fades at zero the channel states change at once, so the recorded sequence has no
  // in-between steps that depend on fade length.
  d.m_autoAnimatedParams.m_DrawingFadeIn = 0;
  d.m_autoAnimatedParams.m_DrawingFadeOut = 0;
  d.m_autoAnimatedParams.m_EndDrawingFadeOut = 0;
  Letter* l = MakeGlyph("gap_2", {d});
  l->m_soundPlayer = &player;
  Activate(l);

  // Sums up all sources in one word. "silent" means that no source holds the drawing clip any
  // more, which differs from "stopped", where a source still holds it without playing or pausing
  // it.
  auto state = [&] {
    std::string s = "silent";
    bool finishing = false;
    for (AudioSource* src : sources) {
      AudioChannel& ch = src->channel();
      if (ch.clip() == drawing)
        s = ch.isPlaying() ? "drawing" : ch.isPaused() ? "paused" : "stopped";
      if (ch.clip() == finish && ch.isPlaying()) finishing = true;
    }
    return finishing ? s + "+finish" : s;
  };
  std::vector<std::string> seen;
  std::string last = state();
  for (int i = 0; i < 80; ++i) {
    Frame(l, kDt);
    // Only changes are recorded, so the list gives the order of states without their length. The
    // finish sound must still be playing after the 80th frame, or a further "silent" entry would
    // follow.
    if (state() != last) seen.push_back(last = state());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"drawing", "paused", "drawing", "silent+finish"}));
}

TEST_F(DemonstrationTest, StaticLayerBuildsOnceAndRebuildsWhenTheStepChanges) {
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}}, {MakeLayer(DrawType::Static)});
  Frame(l, kDt);
  // Distinct positions of the ribbon's pairs (the last one may be repeated).
  auto steps = [&] {
    const auto& v = Layer(l, 0)->draws()[0]->m_strokeMesh.m_vertexList;
    int n = 1;
    for (size_t i = 2; i + 1 < v.size(); i += 2) n += v[i].x - v[i - 2].x > 1e-4f;
    return n;
  };
  const DrawInfo* piece = Layer(l, 0)->draws()[0].get();
  // Eleven positions are ten steps of 0.1 along the unit line; halving the step to 0.05 below
  // gives twenty steps and 21 positions. The unchanged piece address in between shows that an
  // ordinary frame does not replace the mesh.
  EXPECT_EQ(steps(), 11);
  Frame(l, kDt);
  EXPECT_EQ(Layer(l, 0)->draws()[0].get(), piece);
  l->m_segmentLength = 0.05f;
  Frame(l, kDt);
  EXPECT_EQ(Layer(l, 0)->segmentLength(), 0.05f);
  EXPECT_EQ(steps(), 21);
}

TEST_F(DemonstrationTest, LayerWaitingForTheTracingDoesNothingAndHoldsNoStroke) {
  LayerInfo atTheEnd = MakeLayer(DrawType::Static);
  atTheEnd.Apply(DrawingStaticAnimation::AtTheEnd, 0);
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}},
                        {atTheEnd, MakeLayer(DrawType::InputAnimated), Demo()});
  // Thirty frames are 1.875 s. The demonstration needs 0.5 s for the first line and 1 s for the
  // pen lift, so it is inside the second stroke by then, while the waiting outline has drawn
  // nothing.
  for (int i = 0; i < 30; ++i) Frame(l, kDt);
  EXPECT_TRUE(Layer(l, 0, 0)->draws().empty());
  EXPECT_TRUE(Layer(l, 1, 0)->draws().empty());
  EXPECT_TRUE(Layer(l, 1, 2)->AnimationStarted(true));  // the demonstration went on
  float dt = kDt;
  // Returning true with dt untouched means that the waiting layer counts as done and passes the
  // whole frame time on, so it cannot stall the strokes after it.
  EXPECT_TRUE(l->m_strokeList[0]->Advance(0, dt, TouchInfo()));
  EXPECT_EQ(dt, kDt);

  // Once every stroke is traced the outline appears.
  for (size_t s = 0; s < 2; ++s) Layer(l, s, 1)->animEndPos.Reset(0, 1);
  Frame(l, kDt);
  EXPECT_FALSE(Layer(l, 0, 0)->draws().empty());
  EXPECT_FALSE(Layer(l, 1, 0)->draws().empty());
}

TEST_F(DemonstrationTest, HideAfterAndFaultOpacityFadeTheLayerOut) {
  LayerInfo demo = Demo();
  demo.Apply(DrawingAutoAnimation::UntilFinished, 0.25f);
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}}, {demo});
  FramesUntil(l, kDt, [&] { return l->AnimationFinished(0, true); });
  Frame(l, kDt);
  // opacity() is the value being faded towards and drops to 0 at once, while currentOpacity()
  // follows over the fade time. The fade of 0.25 s is covered by the four frames below, after
  // which nothing is submitted for drawing.
  EXPECT_EQ(Layer(l, 0)->opacity(), 0);
  for (int i = 0; i < 4; ++i) Frame(l, kDt);
  EXPECT_EQ(Layer(l, 0)->currentOpacity(), 0);
  EXPECT_TRUE(Graphics::submissions().empty());

  LayerInfo outline = MakeLayer(DrawType::Static);
  outline.Apply(DrawingStaticAnimation::WithFaultOpacity, 0.5f);
  Letter* f = Polylines({{{0, 0, 0}, {1, 0, 0}}}, {outline, MakeLayer(DrawType::InputAnimated)});
  Frame(f, kDt);
  // Not advancing: the outline shows fully.
  EXPECT_EQ(Layer(f, 0)->opacity(), 1);
  Layer(f, 0, 1)->animEndPos.Reset(0, 1);
  Frame(f, kDt);
  EXPECT_EQ(Layer(f, 0)->opacity(), 0);
  // One frame of 0.0625 s in a fade of 0.5 s takes off an eighth, so 1 becomes 0.875.
  EXPECT_NEAR(Layer(f, 0)->currentOpacity(), 0.875f, 1e-6f);
}

TEST_F(DemonstrationTest, RestartDrawsTheGlyphAgainFromItsFirstPause) {
  LayerInfo d = Demo();
  d.m_autoAnimatedParams.m_BeginFirstStrokeIdleTime = 0.125f;
  Letter* l = Polylines({{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}}, {d});
  // The first run is the yardstick for the second. The opening pause is two frames long, so a
  // restart that skipped it would finish too early, and one that kept old stroke progress would as
  // well.
  const int first = FramesUntil(l, kDt, [&] { return l->AnimationFinished(0, true); });
  l->m_mistakes = 3;
  l->Restart();
  EXPECT_EQ(l->m_mistakes, 0);
  EXPECT_TRUE(Layer(l, 1)->draws().empty());
  EXPECT_EQ(FramesUntil(l, kDt, [&] { return l->AnimationFinished(0, true); }), first);
}

}  // namespace
}  // namespace tl
