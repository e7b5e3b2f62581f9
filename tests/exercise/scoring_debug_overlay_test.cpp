// The scoring overlay: its six lines with the figures and partial scores of a trace, red where a
// measure is past its level's bound, laid out by the screen's height; in the app it is off by
// default and shows only while a trace is in progress.
#include "exercise/scoring_debug_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/difficulty_level.h"
#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "exercise/input_script.h"
#include "platform/camera.h"
#include "platform/debug_overlay.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "support/main_scene.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

constexpr Rgba kWhite = Rgba::white();
constexpr Rgba kRed{1, 0, 0, 1};

// The ranges of a worked example: mistakes 0 to 4, position 0 to 0.5 (worst 20), direction 10
// to 40 (worst 20), time 2 to 10 (worst 50), 5 stars of 100 points.
DifficultyLevel ExampleLevel() {
  DifficultyLevel d;
  d.m_maxStars = 5;
  d.m_maxScore = 100;
  d.m_minMistakes = 0;
  d.m_maxMistakes = 4;
  d.m_maxMistakesScore = 0;
  d.m_minPosDeviation = 0;
  d.m_maxPosDeviation = 0.5f;
  d.m_maxPosDeviationScore = 20;
  d.m_minDirDeviation = 10;
  d.m_maxDirDeviation = 40;
  d.m_maxDirDeviationScore = 20;
  d.m_minTime = 2;
  d.m_maxTime = 10;
  d.m_maxTimeScore = 50;
  return d;
}

TEST(ScoringDebugOverlayTest, LinesShowEachMeasureWithItsPartialScoreAndRedPastItsBound) {
  DifficultyLevel unbounded = ExampleLevel();
  unbounded.m_minMistakes = unbounded.m_maxMistakes = 0;
  unbounded.m_minTime = unbounded.m_maxTime = 0;
  unbounded.m_minPosDeviation = unbounded.m_maxPosDeviation = 0;
  unbounded.m_minDirDeviation = unbounded.m_maxDirDeviation = 0;
  struct Case {
    const char* what;
    DifficultyLevel level;
    TraceMetrics m;
    const char* lines[6];
    bool red[4];  // mistakes, time, position, direction
  };
  const Case cases[] = {
      {"within every bound",
       ExampleLevel(),
       {1, 4, 0.2f, 25},
       {"P 12", "M 1 (75)", "T 4.00 (87)", "Ap 0.20 (68)", "Ad 25.00 (60)", "S 60"},
       {false, false, false, false}},
      {"a fractional partial score is shown in full",
       [] {
         DifficultyLevel d = ExampleLevel();
         d.m_maxMistakes = 3;
         return d;
       }(),
       {1, 2, 0, 10},
       {"P 12", "M 1 (66.666664)", "T 2.00 (100)", "Ap 0.00 (100)", "Ad 10.00 (100)", "S 60"},
       {false, false, false, false}},
      {"past every bound",
       ExampleLevel(),
       {5, 12.5f, 0.75f, 45},
       {"P 12", "M 5 (0)", "T 12.50 (50)", "Ap 0.75 (20)", "Ad 45.00 (20)", "S 0"},
       {true, true, true, true}},
      {"a bound of 0 sets none",
       unbounded,
       {9, 30, 2, 90},
       {"P 12", "M 9 (100)", "T 30.00 (100)", "Ap 2.00 (100)", "Ad 90.00 (100)", "S 100"},
       {false, false, false, false}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScoringDebugOverlay overlay;
    overlay.Compose(12, k.m, GetScore(k.m, k.level, k.level, false), k.level);
    for (int i = 0; i < ScoringDebugOverlay::kLines; ++i)
      EXPECT_STREQ(overlay.line(i).text, k.lines[i]) << "line " << i;
    EXPECT_EQ(overlay.line(0).color, (Rgba{0, 1, 0, 1}));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(overlay.line(i + 1).color, k.red[i] ? kRed : kWhite) << "line " << i + 1;
    EXPECT_NE(overlay.line(5).color, kWhite) << "the points stand out";
  }
}

TEST(ScoringDebugOverlayTest, LinesStackDownFromTheTopLeftSizedByTheScreenHeight) {
  ScoringDebugOverlay overlay;
  overlay.Compose(0, {}, {}, ExampleLevel());
  RecordingDebugOverlay drawn;
  drawn.BeginFrame();
  overlay.Draw(drawn, 1080, 1920);
  ASSERT_EQ(drawn.count(), 6u);
  // 1920 * 2 / 60 = 64 pixels high, each line 64 * 3 / 2 = 96 under the last.
  EXPECT_EQ(drawn.entry(0).rect, RectF(0, 100, 1080, 64));
  EXPECT_EQ(drawn.entry(5).rect, RectF(0, 100 + 5 * 96, 1080, 64));
  EXPECT_EQ(drawn.entry(5).fontSize, 64);
  EXPECT_EQ(drawn.entry(0).anchor, TextAnchor::UpperLeft);
  // 1000 * 2 / 60 = 33, and 33 * 3 / 2 = 49: both whole numbers, rounded down.
  EXPECT_EQ(ScoringDebugOverlay::LineRect(2, 500, 1000), RectF(0, 100 + 2 * 49, 500, 33));
}

// The app's exercise: off unless the controller's switch is on, then shown over the trace in
// progress with the glyph's progression, and gone once the trace is finished.
TEST(ScoringDebugOverlayTest, TheExerciseShowsItOnlyWhenSwitchedOnAndWhileTracing) {
  test::HeadlessMainScene app;
  ASSERT_TRUE(app.Load()) << app.error;
  SceneController* c = SceneController::instance();
  ExerciseScreen* screen = app.scene.Find("Exercise")->GetBehaviour<ExerciseScreen>();
  ASSERT_TRUE(c && screen);
  c->m_currentScreen = screen;
  HeadlessRunner runner(app.platform, app.scene, 1.0f / 60);
  runner.Frames(2);
  const RecordingDebugOverlay& drawn = app.platform.recordedOverlay();
  auto lineStarting = [&](const std::string& head) -> const RecordingDebugOverlay::Entry* {
    for (size_t i = 0; i < drawn.count(); ++i)
      if (drawn.entry(i).text.rfind(head, 0) == 0) return &drawn.entry(i);
    return nullptr;
  };
  EXPECT_FALSE(c->m_scoringDebugInfo) << "off by default";
  EXPECT_EQ(lineStarting("P "), nullptr);

  c->m_scoringDebugInfo = true;
  InputScript trace;
  std::string error;
  ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", trace, &error))
      << error;
  InputScriptPlayer player(trace);
  InputScript::Phase phase;
  Vec2 pixel;
  bool shownWhileTracing = true;
  int frames = 0;
  while (!screen->traceCompleted() &&
         player.Next(screen->letter(), Camera::main(), phase, pixel)) {
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
    runner.Frame();
    if (!screen->traceCompleted()) shownWhileTracing &= lineStarting("P 0") != nullptr;
    ++frames;
  }
  ASSERT_TRUE(screen->traceCompleted());
  EXPECT_GT(frames, 10);
  EXPECT_TRUE(shownWhileTracing);
  EXPECT_EQ(lineStarting("P "), nullptr) << "the finished trace's score is on the screen itself";
  DebugHelper::StopCrashReports();
}

}  // namespace
}  // namespace tl
