#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "exercise/input_script.h"
#include "platform/camera.h"
#include "platform/debug_overlay.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "render/letter.h"
#include "support/alloc_counter.h"
#include "support/main_scene.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// Frames in which nothing new appears allocate nothing: the demonstration drawing a stroke
// while the name is spoken, and the glyph waiting for the child with the guide leading. (The
// first use of a piece, such as the hand or a checkpoint, makes it once.)
TEST(ExerciseScreenAllocTest, SteadyExerciseFramesAllocateNothing) {
  test::HeadlessMainScene app;
  ASSERT_TRUE(app.Load()) << app.error;
  HeadlessPlatform& platform = app.platform;
  Scene& scene = app.scene;
  HeadlessRunner runner(platform, scene, 1.0f / 60);
  ExerciseScreen* player = nullptr;
  for (int i = 0; i < scene.rootCount() && !player; ++i)
    player = scene.root(i)->GetBehaviourInChildren<ExerciseScreen>(true);
  ASSERT_NE(player, nullptr);
  // Opened on the exercise, as --glyph does.
  SceneController::instance()->m_currentScreen = player;

  // Set-up, the hand's first appearance and the first stroke under way.
  runner.Frames(40);
  ASSERT_NE(player->letter(), nullptr);
  test::AllocCounter::Begin();
  runner.Frames(100);
  EXPECT_EQ(test::AllocCounter::End(), 0u) << "while demonstrating the first stroke";

  // The demonstration ends and the guide comes in.
  runner.Frames(400);
  test::AllocCounter::Begin();
  runner.Frames(120);
  EXPECT_EQ(test::AllocCounter::End(), 0u) << "while waiting for the child";
  EXPECT_EQ(player->letter()->m_id, "A_41");

  // The scoring overlay, drawn every frame once a developer turns it on, reuses its lines.
  SceneController::instance()->m_scoringDebugInfo = true;
  runner.Frames(2);
  ASSERT_EQ(platform.recordedOverlay().count(), 6u);
  test::AllocCounter::Begin();
  runner.Frames(120);
  EXPECT_EQ(test::AllocCounter::End(), 0u) << "while the scoring overlay shows";
  DebugHelper::StopCrashReports();
}

// The child tracing A: every frame follows the finger with the tracing, the guide, the record and
// the live star bar; after the first stroke's start, frames allocate nothing.
TEST(ExerciseScreenAllocTest, TracingFramesAllocateNothing) {
  test::HeadlessMainScene app;
  ASSERT_TRUE(app.Load()) << app.error;
  HeadlessRunner runner(app.platform, app.scene, 1.0f / 60);
  ExerciseScreen* screen = app.scene.Find("Exercise")->GetBehaviour<ExerciseScreen>();
  ASSERT_NE(screen, nullptr);
  SceneController::instance()->m_currentScreen = screen;
  runner.Frames(2);
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", script, &error))
      << error;
  InputScriptPlayer finger(script);
  auto step = [&] {
    InputScript::Phase phase;
    Vec2 pixel;
    if (!finger.Next(screen->letter(), Camera::main(), phase, pixel)) return false;
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
    runner.Frame();
    return true;
  };
  // Up to the second stroke: the first stroke's pieces have been made once.
  size_t strokeStarts = 0;
  for (size_t i = 0; i < script.frames.size() && strokeStarts < 2; ++i) {
    strokeStarts += script.frames[finger.played()].phase == InputScript::Phase::Began;
    if (strokeStarts < 2) step();
  }
  for (int i = 0; i < 20; ++i) step();
  // The glyph stays where it is while traced: the next samples are queued up front, so the
  // queue's own growth is not counted.
  for (int i = 0; i < 40; ++i) {
    InputScript::Phase phase;
    Vec2 pixel;
    ASSERT_TRUE(finger.Next(screen->letter(), Camera::main(), phase, pixel));
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
  }
  test::AllocCounter::Begin();
  runner.Frames(40);
  EXPECT_EQ(test::AllocCounter::End(), 0u) << "while tracing the second stroke";
  EXPECT_FALSE(screen->traceCompleted());
  DebugHelper::StopCrashReports();
}

}  // namespace
}  // namespace tl
