// A node that goes to the world point under a UI rectangle's centre: at once, following the
// layout as the screen turns, or at constant speed like the world-space target animation.
#include <cmath>

#include "motion/target_animation.h"
#include "motion/ui_target_animation.h"
#include "support/helper_screen.h"

namespace tl {
namespace {

using test::HelperScreen;

// A main view 10 units high over the screen and a canvas whose "Goal" sits 270 right of and
// 480 above the centre of a 1080 x 1920 screen: the world point (1.40625, 2.5) there.
const char* kScene = R"({"roots": [
 {"name": "Main", "position": [0, 0, -10],
  "components": [{"type": "Camera", "m_isMain": true, "m_orthographicSize": 5}]},
 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
   {"name": "Goal", "rect": {"m_anchoredPosition": [270, 480], "m_sizeDelta": [100, 100]}}]},
 {"name": "Follower", "components": [{"type": "UITargetAnimation",
                                       "m_Target": "@/Canvas/Goal#RectTransform"}]},
 {"name": "Walker", "components": [{"type": "UITargetAnimation", "m_speed": 1,
                                     "m_Target": "@/Canvas/Goal#RectTransform"}]},
 {"name": "WorldWalker", "components": [{"type": "TargetAnimation", "m_speed": 1}]}]})";

void ExpectAt(const Node* n, Vec3 p) {
  EXPECT_NEAR(n->localPosition().x, p.x, 1e-4f);
  EXPECT_NEAR(n->localPosition().y, p.y, 1e-4f);
  EXPECT_NEAR(n->localPosition().z, p.z, 1e-4f);
}

TEST(UITargetAnimationTest, ANegativeSpeedStartsOnTheGoalAndFollowsTheLayout) {
  HelperScreen ui;
  ui.Load(kScene);
  Node* follower = ui.N("/Follower");
  ExpectAt(follower, {1.40625f, 2.5f, -10});
  EXPECT_FALSE(follower->GetBehaviour<UITargetAnimation>()->isMoving());

  // Turned on its side the canvas keeps its scale (the mean of width and height matches), so
  // the goal stays 270 and 480 pixels off the new centre: (2.5, 4.444) in the view's units.
  ui.device().width = 1920;
  ui.device().height = 1080;
  auto& anim = ui.B<UITargetAnimation>("/Follower");
  anim.FixedUpdate();
  ExpectAt(follower, {2.5f, 480.0f / 540 * 5, -10});

  anim.m_Target = nullptr;
  EXPECT_EQ(anim.GetTargetPosition(), Vec3());
  anim.FixedUpdate();
  ExpectAt(follower, {0, 0, 0});
}

TEST(UITargetAnimationTest, APositiveSpeedWalksLikeTheWorldAnimationAndStopsOnTheGoal) {
  HelperScreen ui;
  ui.Load(kScene);
  auto& walker = ui.B<UITargetAnimation>("/Walker");
  auto& world = ui.B<TargetAnimation>("/WorldWalker");
  world.m_target = walker.GetTargetPosition();
  world.m_target.z = 0;
  ExpectAt(walker.node(), {0, 0, 0});
  const float distance = std::sqrt(1.40625f * 1.40625f + 2.5f * 2.5f);
  const int steps = int(std::ceil(distance / Time::fixedDeltaTime()));
  for (int i = 0; i < steps - 1; ++i) {
    walker.FixedUpdate();
    world.FixedUpdate();
    ExpectAt(walker.node(), world.node()->localPosition());
  }
  EXPECT_NEAR(walker.node()->localPosition().xy().magnitude(), (steps - 1) * 0.02f, 1e-3f);
  EXPECT_TRUE(walker.isMoving());
  walker.FixedUpdate();
  world.FixedUpdate();
  EXPECT_EQ(walker.node()->localPosition(), Vec3(1.40625f, 2.5f, 0)) << "exactly, z kept";
  EXPECT_FALSE(walker.isMoving());
  EXPECT_FALSE(world.isMoving());
}

}  // namespace
}  // namespace tl
