// A squash field of 16 balls rolling, colliding and sparkling on its court allocates nothing
// frame to frame.
#include <gtest/gtest.h>

#include "minigames/mini_game_world.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

TEST(SquashAllocTest, SteadyFramesOfSixteenBallsAllocateNothing) {
  test::MiniGameWorld world;
  SquashMiniGame* game = test::SquashField(world, 16);
  ASSERT_EQ(game->m_spawnedGlyphs.size(), 16u);
  auto frame = [&] {
    world.Frame(game);
    game->OnScreenResized();
    test::KeepInField(*game);
  };
  for (int i = 0; i < 30; ++i) frame();
  test::AllocCounter::Begin();
  for (int i = 0; i < 240; ++i) frame();
  EXPECT_EQ(test::AllocCounter::End(), 0u);
  EXPECT_EQ(game->m_spawnedGlyphs.size(), 16u) << "the field stayed full";
  EXPECT_TRUE(world.scene.Find("Court")->GetBehaviour<PlayField>()->shown());
  game->Stop();
}

}  // namespace
}  // namespace tl
