#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "platform/debug_overlay.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "render/letter.h"
#include "support/alloc_counter.h"
#include "support/main_scene.h"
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

}  // namespace
}  // namespace tl
