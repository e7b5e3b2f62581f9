// Once a board's glyphs are made, their flight to the cells allocates nothing: the layout is
// arithmetic, the springs move nodes, and each glyph draws meshes built when it was loaded.
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "platform/headless/headless_runner.h"
#include "platform/node.h"
#include "screens/glyphset_screen.h"
#include "support/alloc_counter.h"
#include "support/main_scene.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

TEST(GlyphsetBoardAllocTest, GlyphsFlyingToTheirCellsAllocateNothing) {
  test::HeadlessMainScene app;
  ASSERT_TRUE(app.Load()) << app.error;
  HeadlessRunner runner(app.platform, app.scene, 1.0f / 60);
  SceneController* c = SceneController::instance();
  SceneScreen* menu = app.scene.Find("/MainMenu")->GetBehaviour<SceneScreen>();
  auto* board = app.scene.Find("/Glyphset")->GetBehaviour<GlyphsetScreen>();
  c->exerciseType = SceneController::ExerciseType::ABC;
  for (int showing = 0; showing < 2; ++showing) {
    c->GoToScreen(board);
    // One glyph is made per physics step (0.02 s): all 26 within 32 frames.
    runner.Frames(34);
    ASSERT_EQ(board->letters().size(), 26u);
    if (showing == 1) test::AllocCounter::Begin();
    runner.Frames(60);
    if (showing == 1) {
      EXPECT_EQ(test::AllocCounter::End(), 0u);
    }
    c->GoToScreen(menu);
    runner.Frames(2);
  }
  DebugHelper::StopCrashReports();
}

}  // namespace
}  // namespace tl
