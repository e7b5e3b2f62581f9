/*
 * Checks the settings of one glyph layer without drawing anything. The first tests cover defaults
 * and the Apply presets, which write groups of fields into an existing LayerInfo, so what an
 * earlier preset left behind matters as much as what the new one sets. The fixture tests cover the
 * nodes a layer makes from its templates: they are created on first acquire, reused after a
 * release or Reset, and destroyed by Clear.
 */
#include "render/layer_info.h"

#include <gtest/gtest.h>

#include "platform/node.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;

TEST(LayerInfoTest, ActiveHonoursInactiveOnReplayAndWeightHasItsMultiplier) {
  LayerInfo info;
  EXPECT_TRUE(info.Active(true));
  info.m_inactiveOnReplay = true;
  EXPECT_FALSE(info.Active(true));
  EXPECT_TRUE(info.Active(false));
  info.m_active = false;
  EXPECT_FALSE(info.Active(false));

  info.m_weight = 0.5f;
  info.m_weightMultiplier = 2;
  EXPECT_FLOAT_EQ(info.weight(), 1);
}

TEST(LayerInfoTest, DefaultsAreTheDocumentedOnes) {
  LayerInfo info;
  EXPECT_EQ(info.m_waitForLayerFinished, DrawType::None);
  EXPECT_EQ(info.m_mapType, LayerInfo::MapType::Global);
  EXPECT_FLOAT_EQ(info.m_hideFadeOutTime, 0.3f);
  EXPECT_FLOAT_EQ(info.m_autoAnimatedParams.m_StrokePosChangeIdleTime, 1);
  EXPECT_EQ(info.m_inputAnimatedParams.m_EndStrokeType, LayerInfo::EndStrokeType::EasyButFault);
  EXPECT_FLOAT_EQ(info.m_guideAnimationParams.m_OtherAnimsSpeed, 20);
  EXPECT_EQ(info.m_drawingRecordAnimationParams.m_failColor, Rgba(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(LineInfo().m_weight, 0.1f);
}

// Off touches only the active flag: the 0.7 passed with it is dropped and the fade stays at 0.3.
// The steps share one object, so each expectation also depends on the presets applied before it.
TEST(LayerPresetTest, AutoAnimationOffKeepsInactiveOnReplayAndOnClearsIt) {
  LayerInfo info;
  info.m_inactiveOnReplay = true;
  info.Apply(DrawingAutoAnimation::Off, 0.7f);
  EXPECT_FALSE(info.m_active);
  EXPECT_TRUE(info.m_inactiveOnReplay);
  EXPECT_FLOAT_EQ(info.m_hideFadeOutTime, 0.3f);
  info.Apply(DrawingAutoAnimation::On, 0.7f);
  EXPECT_TRUE(info.m_active);
  EXPECT_FALSE(info.m_inactiveOnReplay);
  info.Apply(DrawingAutoAnimation::FirstTimeOnly, 0.7f);
  EXPECT_TRUE(info.m_inactiveOnReplay);
  EXPECT_EQ(info.m_hideAfterLayerFinished, DrawType::AutoAnimated);
  EXPECT_FLOAT_EQ(info.m_hideFadeOutTime, 0.7f);
}

// The numbers are fade-out, fade-in and idle time, in that order. WhileNotDrawing leaves the
// hide-after layer of the earlier preset alone, and it sets the idle time to 0 although 3 is
// passed; only OnDrawFault takes the 3 over.
TEST(LayerPresetTest, GuideWhileNotDrawingAfterUntilDrawFinishedKeepsHideAfter) {
  LayerInfo info;
  info.Apply(DrawingGuideAnimation::UntilDrawFinished, 0.4f, 0.1f, 2);
  EXPECT_EQ(info.m_hideAfterLayerFinished, DrawType::InputAnimated);
  info.Apply(DrawingGuideAnimation::WhileNotDrawing, 0.6f, 0.2f, 3);
  EXPECT_EQ(info.m_hideAfterLayerFinished, DrawType::InputAnimated);
  EXPECT_TRUE(info.m_hideWhileDrawing);
  EXPECT_FLOAT_EQ(info.m_hideFadeInTime, 0.2f);
  EXPECT_FLOAT_EQ(info.m_hideFadeOutTime, 0.6f);
  EXPECT_FLOAT_EQ(info.m_showWhileInputIdle, 0);
  info.Apply(DrawingGuideAnimation::OnDrawFault, 0.6f, 0.25f, 3);
  EXPECT_TRUE(info.m_showWhileDrawFault);
  EXPECT_FLOAT_EQ(info.m_showWhileInputIdle, 3);
  EXPECT_FLOAT_EQ(info.m_hideFadeInTime, 0.25f);
}

TEST(LayerPresetTest, EveryModeSetsItsRowAndUnknownValuesChangeNothing) {
  struct Expect {
    bool active, hidden, faultOpacity;
    DrawType wait, hideAfter;
  };
  // Compares the five fields together, so a preset that forgets to clear a value set by the
  // previous one is caught. The text names the mode in the failure output.
  auto check = [](const LayerInfo& l, Expect e, const char* what) {
    EXPECT_EQ(l.m_active, e.active) << what;
    EXPECT_EQ(l.m_hidden, e.hidden) << what;
    EXPECT_EQ(l.m_drawWithFaultOpacity, e.faultOpacity) << what;
    EXPECT_EQ(l.m_waitForLayerFinished, e.wait) << what;
    EXPECT_EQ(l.m_hideAfterLayerFinished, e.hideAfter) << what;
  };
  LayerInfo s;
  s.Apply(DrawingStaticAnimation::AtTheEnd, 1);
  check(s, {true, false, false, DrawType::InputAnimated, DrawType::None}, "static at the end");
  // This must also take back the wait that AtTheEnd set, or the layer would wait for the tracing
  // and hide after it at the same time.
  s.Apply(DrawingStaticAnimation::UntilDrawFinished, 0.9f);
  check(s, {true, false, false, DrawType::None, DrawType::InputAnimated}, "static until drawn");
  EXPECT_FLOAT_EQ(s.m_hideFadeOutTime, 0.9f);
  s.Apply(DrawingStaticAnimation::WithFaultOpacity, 0.8f);
  check(s, {true, false, true, DrawType::None, DrawType::None}, "static fault opacity");
  s.Apply(DrawingStaticAnimation::Off, 0.1f);
  check(s, {false, false, false, DrawType::None, DrawType::None}, "static off");
  // Off ignores its fade time of 0.1, so the 0.8 from the preset before it remains.
  EXPECT_FLOAT_EQ(s.m_hideFadeOutTime, 0.8f);

  LayerInfo t;
  // Unlike the other Off presets here, this one hides the layer but keeps it active. UntilFinished
  // then has to clear the hidden flag again.
  t.Apply(DrawingTracingAnimation::Off, 1);
  check(t, {true, true, false, DrawType::None, DrawType::None}, "tracing off stays active");
  t.Apply(DrawingTracingAnimation::UntilFinished, 1);
  check(t, {true, false, false, DrawType::None, DrawType::InputAnimated}, "tracing until");

  LayerInfo r;
  r.Apply(DrawingRecordAnimation::Delayed);
  check(r, {true, false, false, DrawType::InputAnimated, DrawType::None}, "record delayed");
  r.Apply(DrawingRecordAnimation::RealTime);
  check(r, {true, false, false, DrawType::None, DrawType::None}, "record real time");
  r.Apply(DrawingRecordAnimation::None);
  EXPECT_FALSE(r.m_active);

  LayerInfo before;
  LayerInfo u;
  // Neither number matches a mode. The untouched object supplies the expected active and hidden
  // flags, and the fade time must stay 0.3 although 5 is passed.
  u.Apply(DrawingStaticAnimation(9), 5);
  u.Apply(DrawingGuideAnimation(-1), 5, 5, 5);
  check(u, {before.m_active, before.m_hidden, false, DrawType::None, DrawType::None}, "unknown");
  EXPECT_FLOAT_EQ(u.m_hideFadeOutTime, 0.3f);
}

// Provides a layer with a hand template and an end checkpoint template under an inactive root. The
// start checkpoint is left unset so that the missing-template case can be tested.
class LayerInstancesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene.MakeActive();
    m_templates = m_scene.CreateRoot("Templates", false);
    m_hand = m_templates->CreateChild("Hand");
    // Away from the origin on purpose: an instance that simply kept the template's position would
    // fail the origin check.
    m_hand->setLocalPosition({4, 5, 0});
    m_check = m_templates->CreateChild("Check");
    m_info.m_handPointer = m_hand;
    m_info.m_checkPoints[1] = m_check;
  }
  Scene m_scene;
  Node* m_templates = nullptr;
  Node* m_hand = nullptr;
  Node* m_check = nullptr;
  LayerInfo m_info;
};

TEST_F(LayerInstancesTest, HandIsMadeOnceAtTheOriginAndShownAgainAfterRelease) {
  Node* hand = m_info.AcquireHand();
  ASSERT_NE(hand, nullptr);
  EXPECT_NE(hand, m_hand);
  EXPECT_EQ(hand->localPosition(), Vec3());
  EXPECT_TRUE(hand->activeSelf());
  // A second acquire without a release returns the same node, so callers may ask for the hand
  // repeatedly without creating more.
  EXPECT_EQ(m_info.AcquireHand(), hand);
  m_info.ReleaseHand();
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(m_info.AcquireHand(), hand);
  EXPECT_TRUE(hand->activeSelf());

  // Reset hides the template, not the instance.
  m_info.Reset();
  EXPECT_FALSE(m_hand->activeSelf());
  EXPECT_TRUE(hand->activeSelf());

  LayerInfo none;
  EXPECT_EQ(none.AcquireHand(), nullptr);
}

TEST_F(LayerInstancesTest, CheckpointsAreShownOnlyWhileAcquiredAndClearDestroysEverything) {
  EXPECT_EQ(m_info.AcquireCheckPoint(0), nullptr);  // no start template
  EXPECT_EQ(m_info.AcquireCheckPoint(2), nullptr);
  Node* end = m_info.AcquireCheckPoint(1);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(m_info.GetCheckPoint(1), end);
  // After Reset the checkpoint no longer counts as acquired and GetCheckPoint returns null, but
  // the node is kept: the next acquire returns the same one.
  m_info.Reset();
  EXPECT_EQ(m_info.GetCheckPoint(1), nullptr);
  EXPECT_EQ(m_info.AcquireCheckPoint(1), end);

  // Held as Ref because these turn false once the node is destroyed; a plain pointer could not be
  // tested after Clear.
  Ref<Node> hand = m_info.AcquireHand();
  Ref<Node> check = end;
  // Gives each field a value other than its default so that Clear has something to undo. The
  // weight is the exception to the reset and must survive with its 0.7.
  m_info.m_hidden = true;
  m_info.m_waitForLayerFinished = DrawType::InputAnimated;
  m_info.m_weightMultiplier = 3;
  m_info.m_weight = 0.7f;
  m_info.m_onAnimationFinished = [](Letter*, int) {};
  m_info.Clear();
  EXPECT_FALSE(hand);
  EXPECT_FALSE(check);
  EXPECT_EQ(m_info.handPointerInst(), nullptr);
  EXPECT_FALSE(m_info.m_hidden);
  EXPECT_EQ(m_info.m_waitForLayerFinished, DrawType::None);
  EXPECT_FLOAT_EQ(m_info.m_weightMultiplier, 1);
  EXPECT_FALSE(m_info.m_onAnimationFinished);
  EXPECT_FLOAT_EQ(m_info.m_weight, 0.7f);  // configured values are restored by the glyph
}

}  // namespace
}  // namespace tl
