/*
 * Checks a behaviour that moves its node in a straight line towards a target at constant speed,
 * one fixed step per FixedUpdate call. Only x and y take part; z stays the node's own.
 */
#include <gtest/gtest.h>

#include "motion/target_animation.h"
#include "platform/node.h"
#include "platform/time.h"

namespace tl {
namespace {

class TargetAnimationTest : public ::testing::Test {
 protected:
  // The node is created inactive and placed first, so that activation finds it at (1, 2, -5), the
  // point the first test expects as both origin and target.
  void SetUp() override {
    Time::Reset();
    node = scene.CreateRoot("light", false);
    node->setLocalPosition({1, 2, -5});
    anim = node->AddBehaviour<TargetAnimation>();
    node->SetActive(true);
  }
  Scene scene;
  Node* node = nullptr;
  TargetAnimation* anim = nullptr;
};

TEST_F(TargetAnimationTest, StartsAtRestWithOriginAndTargetOnTheNode) {
  EXPECT_EQ(anim->m_origin, Vec3(1, 2, -5));
  EXPECT_EQ(anim->m_target, Vec3(1, 2, -5));
  EXPECT_FALSE(anim->isMoving());
  anim->FixedUpdate();
  EXPECT_EQ(node->localPosition(), Vec3(1, 2, -5));
}

TEST_F(TargetAnimationTest, CoversSpeedTimesStepAndStopsExactlyOnTheTarget) {
  anim->m_target = {1.05f, 2, 7};  // the target's z is never taken
  // A step covers 0.02 units. From 1.04 just 0.01 remains, so the third step is cut short at 1.05
  // instead of passing it, and the fourth changes nothing.
  const float expected[] = {1.02f, 1.04f, 1.05f, 1.05f};
  EXPECT_TRUE(anim->isMoving());
  for (float x : expected) {
    anim->FixedUpdate();
    EXPECT_NEAR(node->localPosition().x, x, 1e-6);
    EXPECT_EQ(node->localPosition().z, -5);
  }
  EXPECT_EQ(node->localPosition().x, 1.05f) << "exactly on the target";
  EXPECT_FALSE(anim->isMoving());

  // Along the direction to the target: (3, 4) / 5 × 0.02.
  anim->m_target = {1.05f + 3, 2 + 4, 0};
  anim->FixedUpdate();
  EXPECT_NEAR(node->localPosition().x, 1.05f + 0.012f, 1e-5);
  EXPECT_NEAR(node->localPosition().y, 2.016f, 1e-5);

  // Writing the origin into the target sends the node back.
  anim->m_target = anim->m_origin;
  // 400 steps could cover 8 units, far more than the 0.064 or so left to go.
  for (int i = 0; i < 400; ++i) anim->FixedUpdate();
  EXPECT_EQ(node->localPosition(), Vec3(1, 2, -5));
}

TEST_F(TargetAnimationTest, CloserThanAThousandthCountsAsArrived) {
  anim->m_target = {1.0009f, 2, -5};
  EXPECT_FALSE(anim->isMoving());
  anim->FixedUpdate();
  EXPECT_EQ(node->localPosition().x, 1) << "nothing happens within the threshold";
  anim->m_target = {1.0011f, 2, -5};
  EXPECT_TRUE(anim->isMoving());
}

TEST_F(TargetAnimationTest, ANegativeSpeedLeavesTheNodeWhereItIs) {
  // A negative speed must not drive the node away from its target.
  anim->m_speed = -1;
  anim->m_target = {2, 2, -5};
  for (int i = 0; i < 10; ++i) anim->FixedUpdate();
  EXPECT_EQ(node->localPosition(), Vec3(1, 2, -5));
}

}  // namespace
}  // namespace tl
