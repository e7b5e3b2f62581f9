// The main menu waiting for a tap (its light drifting, its music looping) allocates nothing.
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "support/main_scene.h"
#include "support/alloc_counter.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

TEST(MainMenuAllocTest, TheIdleMenuAllocatesNothing) {
  test::HeadlessMainScene app;
  ASSERT_TRUE(app.Load()) << app.error;
  HeadlessPlatform& platform = app.platform;
  Scene& scene = app.scene;
  HeadlessRunner runner(platform, scene, 1.0f / 60);
  runner.Frames(30);
  const SceneController* c = SceneController::instance();
  ASSERT_TRUE(c && c->currentScreen());
  ASSERT_EQ(c->currentScreen()->node()->name(), "MainMenu");
  test::AllocCounter::Begin();
  // Long enough for the light to reach a point and set off to the next.
  runner.Frames(600);
  EXPECT_EQ(test::AllocCounter::End(), 0u);
  DebugHelper::StopCrashReports();
}

}  // namespace
}  // namespace tl
