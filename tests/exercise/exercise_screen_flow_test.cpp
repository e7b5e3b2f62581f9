// The exercise screen as a child meets it: its buttons, the loop toggle, the stars that fly
// after a trace, the progression bar and the points counter, and the idle offer to replay.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "exercise/input_script.h"
#include "exercise/score_feedback.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/particle_effect.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "render/letter.h"
#include "support/main_scene.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
constexpr const char* kUi = "/Exercise/Canvas/SafeArea/";

class ExerciseFlowTest : public ::testing::TestWithParam<Vec2> {
 protected:
  void SetUp() override {
    app.platform.headlessDevice().width = int(GetParam().x);
    app.platform.headlessDevice().height = int(GetParam().y);
    ASSERT_TRUE(app.Load()) << app.error;
    for (int i = 0; i < app.scene.rootCount() && !screen; ++i)
      screen = app.scene.root(i)->GetBehaviourInChildren<ExerciseScreen>(true);
    ASSERT_NE(screen, nullptr);
    controller = SceneController::instance();
    controller->m_currentScreen = screen;
    runner = std::make_unique<HeadlessRunner>(app.platform, app.scene, 1.0f / 60);
    std::string error;
    ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", trace, &error))
        << error;
    Frames(2);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }

  void Frames(int n) { runner->Frames(n); }
  Letter* glyph() const { return screen->letter(); }
  // Plays the clean trace of A until the glyph is traced, or at most `frames` samples of it.
  void Trace(int frames = 1 << 30) {
    InputScriptPlayer player(trace);
    InputScript::Phase phase;
    Vec2 pixel;
    for (int i = 0; i < frames && !screen->traceCompleted() &&
                    player.Next(glyph(), Camera::main(), phase, pixel);
         ++i) {
      app.platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
      runner->Frame();
    }
  }
  Node* Ui(const std::string& path) const { return app.scene.Find(kUi + path); }
  bool Shown(const std::string& path) const {
    const Node* n = Ui(path);
    return n && n->activeInHierarchy();
  }
  Image* BarPlace(size_t i) const { return screen->m_rewardedStars[i].star.get(); }
  float Fill() const { return screen->m_progressionFill->fillAmount(); }

  test::HeadlessMainScene app;
  ExerciseScreen* screen = nullptr;
  SceneController* controller = nullptr;
  std::unique_ptr<HeadlessRunner> runner;
  InputScript trace;
};

// The glyph lies clear of every control, so a touch that starts on a button is never a
// trace, and a touch on the glyph never presses a button.
TEST_P(ExerciseFlowTest, TheGlyphIsFittedClearOfEveryControl) {
  Frames(5);
  const Camera* view = Camera::main();
  const Node* n = glyph()->node();
  const float rim = glyph()->m_Layers.front().m_weight / 2;
  const Vec3 lo =
      view->WorldToScreenPoint(n->TransformPoint(glyph()->m_bounds.min() - Vec3(rim, rim, 0)));
  const Vec3 hi =
      view->WorldToScreenPoint(n->TransformPoint(glyph()->m_bounds.max() + Vec3(rim, rim, 0)));
  const RectF drawn(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  for (const char* control : {"Home", "Loop", "Prev", "Current", "Next", "Replay", "Progress",
                              "Star1", "Star5", "Points"}) {
    SCOPED_TRACE(control);
    const RectF r = Ui(control)->GetBehaviour<RectTransform>()->screenRect();
    EXPECT_FALSE(r.xMin() < drawn.xMax() && drawn.xMin() < r.xMax() && r.yMin() < drawn.yMax() &&
                 drawn.yMin() < r.yMax())
        << "overlaps the glyph";
  }
  EXPECT_GE(drawn.xMin(), 0);
  EXPECT_LE(drawn.xMax(), GetParam().x);
}

TEST_P(ExerciseFlowTest, GlyphsOfASetShareTheirWritingLines) {
  // The capitals' lines stay where they are from one glyph to the next, and a narrow letter is
  // drawn at the size of a wide one.
  Frames(3);
  const Vec3 position = glyph()->node()->localPosition();
  const Vec3 scale = glyph()->node()->localScale();
  for (const char* id : {"I_49", "M_4D", "W_57"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(screen->StartGlyph(id));
    Frames(2);
    EXPECT_EQ(glyph()->node()->localPosition(), position);
    EXPECT_EQ(glyph()->node()->localScale(), scale);
  }
}

TEST_P(ExerciseFlowTest, ReplayKeepsTheRepeatCountAndEveryOtherWayResetsIt) {
  // At the last level a trace does not change the level: each one is a repeat.
  controller->SetProgression("A_41", 1000);
  ASSERT_TRUE(screen->StartGlyph("A_41"));
  Trace();
  ASSERT_TRUE(screen->traceCompleted());
  EXPECT_EQ(screen->repeatCount(), 1);
  EXPECT_FALSE(screen->fromReplay());

  screen->OnReplay();
  EXPECT_EQ(screen->repeatCount(), 1);
  EXPECT_TRUE(screen->fromReplay());
  EXPECT_EQ(glyph()->m_repeatCount, 1) << "the glyph sits out what is shown the first time only";
  EXPECT_FALSE(screen->traceCompleted());
  // A demonstration shown the first time only does not hold the replay back.
  Trace();
  EXPECT_TRUE(screen->traceCompleted()) << "the replay is traced";
  EXPECT_EQ(screen->repeatCount(), 2);

  screen->OnNextLetter();
  EXPECT_EQ(screen->m_letterId, "B_42");
  EXPECT_EQ(screen->repeatCount(), 0);
  EXPECT_FALSE(screen->fromReplay());
  screen->OnReplay();
  screen->OnPrevLetter();
  EXPECT_EQ(screen->m_letterId, "A_41");
  EXPECT_EQ(screen->repeatCount(), 0);
  EXPECT_FALSE(screen->fromReplay());
}

TEST_P(ExerciseFlowTest, TheLoopToggleDiscardsATraceAndHidesWhenSwitchedOff) {
  Toggle* loop = Ui("Loop")->GetBehaviour<Toggle>();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(Shown("Loop"));
  EXPECT_FALSE(loop->isOn());
  Trace(int(trace.frames.size() / 2));
  const int traced = glyph()->GetLayerIndex(DrawType::InputAnimated);
  ASSERT_TRUE(glyph()->AnimationStarted(traced, true)) << "half of A is traced";

  loop->setIsOn(true);
  EXPECT_FALSE(glyph()->AnimationStarted(traced, true)) << "the trace is discarded";
  EXPECT_FALSE(glyph()->FindLayer(DrawType::InputAnimated)->m_active);
  for (const auto& s : glyph()->m_strokeList) EXPECT_TRUE(s->drawingRecord().empty());
  const int demo = glyph()->GetLayerIndex(DrawType::AutoAnimated);
  Frames(60);
  EXPECT_TRUE(glyph()->AnimationStarted(demo, true)) << "the demonstration runs again";
  Trace();
  EXPECT_FALSE(screen->traceCompleted()) << "no tracing while the demonstration loops";

  loop->setIsOn(false);
  EXPECT_FALSE(Shown("Loop")) << "hidden until the next glyph";
  EXPECT_TRUE(glyph()->FindLayer(DrawType::InputAnimated)->m_active);
  Frames(400);
  Trace();
  EXPECT_TRUE(screen->traceCompleted());
  screen->OnNextLetter();
  EXPECT_TRUE(Shown("Loop"));
  EXPECT_FALSE(loop->isOn());
}

TEST_P(ExerciseFlowTest, ARewardGlyphHasNoPreviousAndNextButtons) {
  EXPECT_TRUE(Shown("Prev"));
  EXPECT_TRUE(Shown("Next"));
  const std::vector<std::string>& rewards = controller->levelRewardGlyphSet();
  ASSERT_FALSE(rewards.empty());
  ASSERT_TRUE(screen->StartGlyph(rewards.front()));
  EXPECT_FALSE(Shown("Prev"));
  EXPECT_FALSE(Shown("Next"));
  EXPECT_TRUE(Shown("Current"));
}

// A clean trace of A from its very start earns five stars and two levels: the stars leave the
// bar in its order, one each interval, and light their places again; the bar runs to full
// with the level-change effects before it shows the new level's start; the counter counts up
// to the total after the fill delay.
TEST_P(ExerciseFlowTest, StarsFlyInBarOrderAndTheBarCelebratesTheLevelUp) {
  Trace();
  ASSERT_TRUE(screen->traceCompleted());
  const float finish = Time::time();
  EXPECT_EQ(screen->flyingStars(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(BarPlace(i)->color().a, 0) << "star " << i << " left";
  EXPECT_EQ(screen->counterValue(), 0) << "nothing counted before the fill delay";

  std::vector<float> lit(5, -1);
  float fullAt = -1, restartFill = -1, counterMoved = -1;
  bool celebrated = false;
  float lastCounter = 0;
  for (int f = 0; f < 60 * 6; ++f) {
    Frames(1);
    const float t = Time::time() - finish;
    for (size_t i = 0; i < 5; ++i)
      if (lit[i] < 0 && BarPlace(i)->color().a == 1) lit[i] = t;
    if (fullAt < 0 && Fill() == 1) fullAt = t;
    if (fullAt >= 0 && restartFill < 0 && Fill() < 1) restartFill = Fill();
    celebrated = celebrated || screen->LevelChangeEffectsPlaying();
    if (counterMoved < 0 && screen->counterValue() > 0) counterMoved = t;
    EXPECT_LE(screen->counterValue(), float(controller->GetPointsCount()));
    EXPECT_GE(screen->counterValue(), lastCounter);
    lastCounter = screen->counterValue();
  }
  const float first = screen->firstShootDelay, next = screen->nextShootsDelay, dt = 1.0f / 60;
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(lit[i], first + float(i + 1) * next - 2 * dt);
    EXPECT_LE(lit[i], first + float(i + 1) * next + 2 * dt);
  }
  EXPECT_EQ(screen->flyingStars(), 0u) << "every star arrived";
  EXPECT_GT(fullAt, screen->m_progressionFillDelay) << "the bar ran to full after its delay";
  EXPECT_TRUE(celebrated);
  EXPECT_EQ(restartFill, score_feedback::kMinimalFill) << "the new level starts at its minimum";
  EXPECT_GT(counterMoved, screen->m_progressionFillDelay);
  EXPECT_EQ(screen->counterValue(), float(controller->GetPointsCount()));
  EXPECT_EQ(controller->GetPointsCount(), 50);
}

TEST_P(ExerciseFlowTest, ATraceWithoutStarsGoesIdleAtOnceAndOffersAReplay) {
  // Any drawing time costs every star.
  for (DifficultyLevel& d : controller->m_difficultyLevels) {
    d.m_minTime = 0;
    d.m_maxTime = 0.001f;
    d.m_maxTimeScore = 0;
  }
  Trace();
  ASSERT_TRUE(screen->traceCompleted());
  EXPECT_EQ(screen->scoring().lastScore()->stars, 0);
  EXPECT_EQ(screen->flyingStars(), 0u);
  EXPECT_GT(screen->idleTime(), 0) << "the countdown starts with the no-stars voice";
  EXPECT_FALSE(Shown("Replay/Hint"));
  Frames(60 * 8);
  EXPECT_TRUE(Shown("Replay/Hint")) << "once the voice and the countdown are over";
  screen->OnReplay();
  EXPECT_FALSE(Shown("Replay/Hint"));
}

TEST_P(ExerciseFlowTest, WithAutoReplayTheIdleCountdownReplaysTheGlyph) {
  screen->m_autoReplay = true;
  // A level change would make the replay a mini-game, and a won reward is offered before any
  // replay: at the last level, with no reward panel, the countdown's replay is all there is.
  controller->SetProgression("A_41", 100);
  screen->m_playRewardPanel = nullptr;
  ASSERT_TRUE(screen->StartGlyph("A_41"));
  Trace();
  ASSERT_TRUE(screen->traceCompleted());
  Frames(60 * 12);
  EXPECT_TRUE(screen->fromReplay());
  EXPECT_FALSE(screen->traceCompleted());
  EXPECT_FALSE(Shown("Replay/Hint"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ExerciseFlowTest,
                         ::testing::Values(Vec2(1080, 1920), Vec2(2048, 1536)),
                         [](const auto& info) {
                           return std::to_string(int(info.param.x)) + "x" +
                                  std::to_string(int(info.param.y));
                         });

}  // namespace
}  // namespace tl
