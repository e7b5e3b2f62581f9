/*
 * Pins the physics of a behaviour that pulls position, angle and scale towards separate targets by
 * spring and drag. FixedUpdate takes in outside changes to the node as new targets, updates the
 * speeds and writes the result back. Reset also moves the targets to where the node stands, but
 * stops the motion, while an outside write keeps the speed. Most tests step the behaviour by hand;
 * the last one goes through a scene file and the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "motion/transform_animation.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"

namespace tl {
namespace {

class TransformAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    node = scene.CreateRoot("glyph");
    anim = node->AddBehaviour<TransformAnimation>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) anim->FixedUpdate();
  }
  Scene scene;
  Node* node = nullptr;
  TransformAnimation* anim = nullptr;
};

TEST_F(TransformAnimationTest, SpringAndDragGiveTheKnownFiguresPerStep) {
  struct Case {
    DragForceType drag;
    float damping;
    float v1, p1, v2, p2;
  };
  // With linear drag, a distance of 1 and stiffness 5 add 1 × 5 × 0.02 = 0.1, drag leaves 0.1 × (1
  // - 0.02 × 5) = 0.09, and the node moves 0.09 × 0.02 = 0.0018. In the next step the distance is
  // 0.9982, so v2 = (0.09 + 0.09982) × 0.9 = 0.170838. The position thus uses the velocity after
  // drag.
  const Case cases[] = {
      {DragForceType::Linear, 5, 0.09f, 0.0018f, 0.170838f, 0.005217f},
      // Square drag: 0.1 × (1 − 0.1 × 0.02 × 5).
      {DragForceType::Square, 5, 0.099f, 0.00198f, 0.19485f, 0.005877f},
      // dt × damping ≥ 1 zeroes the velocity on every step: the node never moves.
      {DragForceType::Linear, 50, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    node->setLocalPosition({0, 0, 0});
    // Moving the node raises its changed flag, and a step takes an outside move as a new target.
    // Reset lowers the flag and also clears the speed left by the previous case.
    anim->Reset();
    anim->dragForce = c.drag;
    anim->damping = c.damping;
    anim->setPosition({1, 0});
    anim->FixedUpdate();
    EXPECT_NEAR(anim->velocity.x, c.v1, 1e-6) << c.damping;
    EXPECT_NEAR(node->localPosition().x, c.p1, 1e-6) << c.damping;
    anim->FixedUpdate();
    EXPECT_NEAR(anim->velocity.x, c.v2, 1e-5) << c.damping;
    EXPECT_NEAR(node->localPosition().x, c.p2, 1e-6) << c.damping;
    EXPECT_EQ(node->localPosition().y, 0);
  }
  Steps(100);
  EXPECT_EQ(node->localPosition(), Vec3(0, 0, 0));
}

TEST_F(TransformAnimationTest, TheSpringSettlesOnTheTargetAndIsMovingReportsTheEndEarly) {
  node->setLocalPosition({0, 0, 2});
  anim->Reset();
  anim->setPosition({3, -1});
  EXPECT_EQ(anim->position(), Vec2(3, -1));
  EXPECT_TRUE(anim->isMoving());
  int steps = 0;
  while (anim->isMoving() && steps < 1000) {
    anim->FixedUpdate();
    ++steps;
  }
  ASSERT_LT(steps, 1000);
  // At rest by the thresholds, yet not on the target: the spring keeps pulling it closer.
  Vec3 p = node->localPosition();
  float before = Vec3::Distance(p, {3, -1, 2});
  EXPECT_LE(anim->velocity.magnitude(), 0.5f);
  EXPECT_LE(before, 0.1f);
  EXPECT_GT(before, 0.0001f);
  EXPECT_FLOAT_EQ(p.z, 2) << "writing the position keeps the target's z";
  // The spring goes on working after isMoving turns false, so a caller that stopped stepping at
  // that moment would leave the node up to 0.1 off its target.
  Steps(400);
  EXPECT_LT(Vec3::Distance(node->localPosition(), {3, -1, 2}), 1e-4f);
  EXPECT_TRUE(anim->isInTargetRange(0.001f));
}

TEST_F(TransformAnimationTest, IsMovingThresholds) {
  struct Case {
    float speed, distance;
    bool moving;
  };
  // Both measures must be small for rest: a speed up to 0.5 and a distance up to about 0.1. The
  // last row counts as moving by its distance, although its speed passes.
  const Case cases[] = {{0.5f, 0.05f, false},
                        {0.51f, 0, true},
                        {0, 0.11f, true},
                        {0, 0.09f, false},
                        {0.4f, 0.2f, true}};
  for (const Case& c : cases) {
    node->setLocalPosition({c.distance, 0, 0});
    anim->Reset();
    anim->setPosition({0, 0});
    anim->velocity = {0, c.speed, 0};
    EXPECT_EQ(anim->isMoving(), c.moving) << c.speed << " " << c.distance;
  }
  // The last case left the node 0.2 from its target, so the range includes its limit.
  EXPECT_TRUE(anim->isInTargetRange(0.2f));
  EXPECT_FALSE(anim->isInTargetRange(0.19f));
}

TEST_F(TransformAnimationTest, RotationTurnsTowardsTheTargetAngleButIsNeverReported) {
  anim->setRotation(90);
  EXPECT_FLOAT_EQ(anim->rotation(), 90);
  float last = 0;
  // The angle is changing here while isRotating stays false, so that answer cannot be used to wait
  // for the end of a turn.
  for (int i = 0; i < 300; ++i) {
    anim->FixedUpdate();
    float angle = node->localAngleZ();
    EXPECT_GE(angle, last - 1e-4f) << "never turns back past the target";
    EXPECT_LE(angle, 90 + 1e-3f);
    EXPECT_FALSE(anim->isRotating());
    last = angle;
  }
  EXPECT_NEAR(node->localAngleZ(), 90, 0.01);
  EXPECT_FALSE(anim->isMoving());
}

TEST_F(TransformAnimationTest, ScaleSpringsTowardsItsTargetKeepingZ) {
  node->setLocalScale({1, 1, 3});
  anim->Reset();
  anim->setScale({2, 0.5f});
  EXPECT_EQ(anim->scale(), Vec2(2, 0.5f));
  EXPECT_TRUE(anim->isScaling());
  Steps(600);
  EXPECT_NEAR(node->localScale().x, 2, 1e-3);
  EXPECT_NEAR(node->localScale().y, 0.5, 1e-3);
  EXPECT_FLOAT_EQ(node->localScale().z, 3);
  EXPECT_FALSE(anim->isScaling());
}

TEST_F(TransformAnimationTest, ForceLaws) {
  using F = ForceType;
  struct Case {
    F type;
    float d, force;
  };
  // Log follows ln(d + 1), so e - 1 gives 1. InvDist follows 1 / (d + 0.1), so 0.9 gives 1 and 0
  // gives 10 instead of dividing by zero. A value outside the enum yields no force.
  const Case cases[] = {{F::Linear, 4, 4},        {F::Square, 4, 16},
                        {F::SquareRoot, 4, 2},    {F::Log, std::exp(1.0f) - 1, 1},
                        {F::InvDist, 0.9f, 1},    {F::InvDist, 0, 10},
                        {static_cast<F>(9), 4, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(TransformAnimation::GetForce(c.d, c.type), c.force, 1e-5) << int(c.type);

  // The vector form points along the distance, with the law's size...
  Vec3 f = TransformAnimation::GetForce(Vec3(0, 0.001f, 0), F::InvDist);
  EXPECT_NEAR(f.y, 1 / 0.101f, 1e-3);
  // The length 5 squared is 25; times the direction (0.6, 0.8) this is (15, 20).
  Vec3 square = TransformAnimation::GetForce(Vec3(3, 4, 0), F::Square);
  EXPECT_NEAR(square.x, 15, 1e-5);
  EXPECT_NEAR(square.y, 20, 1e-5);
  EXPECT_EQ(TransformAnimation::GetForce(Vec3(3, 4, 0), F::Linear), Vec3(3, 4, 0));
  // ...and vanishes for a vanishing distance, where the scalar form is at its strongest.
  EXPECT_EQ(TransformAnimation::GetForce(Vec3(0.00001f, 0, 0), F::InvDist), Vec3());
}

TEST_F(TransformAnimationTest, InvDistAtRestPullsNeitherThePositionNorTheRotationAway) {
  // At distance 0 the position gets no force, as the vector law vanishes there. The rotation
  // follows the scalar law and builds up speed even at its target, yet the angle must stay where
  // it is.
  anim->force = ForceType::InvDist;
  anim->angularForce = ForceType::InvDist;
  anim->FixedUpdate();
  EXPECT_EQ(node->localPosition(), Vec3());
  EXPECT_EQ(anim->velocity, Vec3());
  // 0.02 × 5 × 10 × (1 − 0.1): the scalar law is 10 at distance 0.
  EXPECT_NEAR(anim->angularSpeed, 0.9f, 1e-6);
  EXPECT_NEAR(node->localAngleZ(), 0, 1e-6);
}

TEST_F(TransformAnimationTest, WritesFromOutsideBecomeTheTargetAndKeepTheSpeed) {
  anim->setPosition({1, 0});
  Steps(5);
  Vec3 speed = anim->velocity;
  ASSERT_GT(speed.x, 0);
  // These three writes raise the changed flag. The next step adopts them as targets and lowers the
  // flag again, while the velocity from the first five steps is kept.
  node->setLocalPosition({0.5f, 0.5f, 0});
  node->setLocalAngleZ(30);
  node->setLocalScale({2, 2, 2});
  anim->FixedUpdate();
  EXPECT_EQ(anim->position(), Vec2(0.5f, 0.5f));
  EXPECT_GT(node->localPosition().x, 0.5f) << "the velocity carries over";
  EXPECT_FALSE(node->hasChanged());
  Steps(500);
  EXPECT_NEAR(node->localPosition().x, 0.5f, 1e-4) << "no spring back to the old target";
  EXPECT_NEAR(node->localPosition().y, 0.5f, 1e-4);
  EXPECT_NEAR(node->localAngleZ(), 30, 1e-3);
  EXPECT_NEAR(node->localScale().x, 2, 1e-4);
}

TEST_F(TransformAnimationTest, ResetStopsTheNodeWhereItStands) {
  anim->setPosition({1, 1});
  anim->setRotation(45);
  anim->setScale({3, 3});
  Steps(10);
  Vec3 here = node->localPosition();
  Quat turned = node->localRotation();
  node->setHasChanged(true);
  anim->Reset();
  EXPECT_EQ(anim->position(), here.xy());
  EXPECT_EQ(anim->scale(), node->localScale().xy());
  EXPECT_EQ(anim->velocity, Vec3());
  EXPECT_EQ(anim->angularSpeed, 0);
  EXPECT_EQ(anim->scaleVelocity, Vec3());
  EXPECT_FALSE(node->hasChanged());
  // Had an old target survived Reset, the spring would pull the node off again within these steps.
  // This also covers the rotation target, which is not compared directly above.
  Steps(50);
  EXPECT_EQ(node->localPosition(), here);
  EXPECT_EQ(node->localRotation(), turned);
}

TEST_F(TransformAnimationTest, ACopyStartsAtRestWhereItWasPlacedAndKeepsATargetSetBeforehand) {
  // The template is inactive, and so are its copies until SetActive, which leaves time to place a
  // copy or give it a target before it starts.
  Node* tmpl = scene.CreateRoot("template", false);
  tmpl->AddBehaviour<TransformAnimation>()->stiffness = 8;

  Node* placed = Node::Instantiate(tmpl);
  placed->setLocalPosition({4, 4, 0});
  placed->SetActive(true);
  auto* a = placed->GetBehaviour<TransformAnimation>();
  EXPECT_EQ(a->stiffness, 8);
  EXPECT_EQ(a->position(), Vec2(4, 4));
  EXPECT_FALSE(a->isMoving());

  Node* sent = Node::Instantiate(tmpl);
  sent->setLocalPosition({4, 4, 0});
  auto* b = sent->GetBehaviour<TransformAnimation>();
  b->setPosition({-2, 0});
  sent->SetActive(true);
  EXPECT_EQ(b->position(), Vec2(-2, 0)) << "activation does not wipe the target";
  EXPECT_TRUE(b->isMoving());
}

TEST_F(TransformAnimationTest, SceneFilesConfigureItAndTheFrameLoopDrivesIt) {
  const char* json = R"({"roots": [{"name": "star", "position": [0, 0, 0], "components": [
      {"type": "TransformAnimation", "force": "InvDist", "stiffness": 7, "dragForce": "Square",
       "damping": 2, "angularForce": "Log", "scaleForce": "SquareRoot", "scaleDamping": 9}]}]})";
  Scene s;
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadText(s, json, "star.json", &error)) << error;
  auto* a = s.Find("/star")->GetBehaviour<TransformAnimation>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->force, ForceType::InvDist);
  EXPECT_EQ(a->stiffness, 7);
  EXPECT_EQ(a->dragForce, DragForceType::Square);
  EXPECT_EQ(a->damping, 2);
  EXPECT_EQ(a->angularForce, ForceType::Log);
  EXPECT_EQ(a->scaleForce, ForceType::SquareRoot);
  EXPECT_EQ(a->scaleDamping, 9);
  EXPECT_EQ(a->angularStiffness, 5) << "unset fields keep their defaults";

  a->setPosition({1, 0});
  Engine engine(s);
  // A frame of 0.1 seconds is longer than the fixed step of 0.02, so the engine runs FixedUpdate
  // within it and the node starts towards x = 1.
  engine.Frame(0.1f);
  EXPECT_GT(s.Find("/star")->localPosition().x, 0);
}

}  // namespace
}  // namespace tl
