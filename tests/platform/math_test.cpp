/*
 * Checks vectors, boxes, rotations and matrices at their edge cases, with tolerances where
 * rounding enters.
 */
#include <gtest/gtest.h>

#include "platform/math.h"

namespace tl {
namespace {

// The limit lies between the lengths tried: 0.00001 still gives zero, 0.00002 gives a unit vector.
TEST(MathTest, NormalisingATinyVectorGivesZero) {
  EXPECT_EQ(Vec3(0.000005f, 0, 0).normalized(), Vec3());
  EXPECT_EQ(Vec2(0, 0.00001f).normalized(), Vec2());
  EXPECT_NEAR(Vec3(0.00002f, 0, 0).normalized().x, 1.0f, 1e-6f);
}

// A box of no size is still a point, not empty: growing it to (2, -1, 0) keeps the origin's 0 as
// the lowest x and highest y.
TEST(MathTest, AabbMadeAtZeroContainsTheOriginAndGrows) {
  Aabb box({0, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(box.Contains({0, 0, 0}));
  box.Encapsulate({2, -1, 0});
  EXPECT_EQ(box.min(), Vec3(0, -1, 0));
  EXPECT_EQ(box.max(), Vec3(2, 0, 0));
}

TEST(MathTest, RotationsAboutZAndFromUp) {
  Quat q = Quat::AboutZ(90);
  Vec3 v = q * Vec3(1, 0, 0);
  EXPECT_NEAR(v.x, 0, 1e-6f);
  EXPECT_NEAR(v.y, 1, 1e-6f);
  EXPECT_NEAR(q.zDegrees(), 90, 1e-4f);
  Vec3 up = Quat::LookUp({1, 0, 0}) * Vec3::up();
  EXPECT_NEAR(up.x, 1, 1e-6f);
  EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::AboutZ(30)), 30, 1e-3f);
  Quat half = Quat::RotateTowards(Quat::identity(), Quat::AboutZ(30), 10);
  EXPECT_NEAR(half.zDegrees(), 10, 1e-3f);
  // A step of 50 is more than the 30 degrees left, so the result is the target itself, not 50.
  EXPECT_EQ(Quat::RotateTowards(Quat::identity(), Quat::AboutZ(30), 50), Quat::AboutZ(30));
}

TEST(MathTest, MatrixInverseUndoesATransform) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::AboutZ(40), {2, 3, 1});
  Vec3 p = m.Inverse().MultiplyPoint(m.MultiplyPoint({0.5f, -1, 2}));
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, -1, 1e-5f);
  EXPECT_NEAR(p.z, 2, 1e-5f);
}

}  // namespace
}  // namespace tl
