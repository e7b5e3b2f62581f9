/*
 * Checks the four curve kinds through their common base: position, velocity, tangent and normal
 * over t from 0 to 1, reversal and bounds. Most tests run over one sample of each kind and compare
 * a curve with its own control points, its numeric derivative or an untouched twin. The rest pin
 * down the fallbacks where a velocity is zero and no direction follows from it.
 */
#include "geometry/curve.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tl {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The order matters: the derivative test skips index 0 as the point, and the name test expects
// this sequence.
std::vector<std::unique_ptr<Curve>> OneOfEachKind() {
  std::vector<std::unique_ptr<Curve>> curves;
  curves.push_back(std::make_unique<Point>(Vec3(1, 2, 0)));
  curves.push_back(std::make_unique<Line>(Vec3(0, 0, 0), Vec3(3, 1, 0)));
  curves.push_back(std::make_unique<QuadraticBezier>(Vec3(0, 0, 0), Vec3(1, 2, 0), Vec3(2, 0, 0)));
  curves.push_back(
      std::make_unique<CubicBezier>(Vec3(0, 0, 0), Vec3(1, 3, 0), Vec3(4, -2, 0), Vec3(5, 1, 0)));
  return curves;
}

TEST(CurveTest, EndsAreTheOuterControlPoints) {
  auto curves = OneOfEachKind();
  for (const auto& c : curves) {
    // Four is the largest number of control points among these kinds; the return value tells how
    // many were filled in.
    Vec3 p[4];
    int n = c->GetControlPoints(p);
    ExpectNear(c->GetPosition(0), p[0]);
    ExpectNear(c->GetPosition(1), p[n - 1]);
  }
}

TEST(CurveTest, VelocityIsTheDerivativeOfPosition) {
  auto curves = OneOfEachKind();
  // The central difference divides float rounding by 2h = 0.002, so the comparison needs a much
  // looser tolerance than the others.
  const float h = 1e-3f;
  for (size_t k = 1; k < curves.size(); ++k) {  // a point is not moving: its velocity is a marker
    for (float t : {0.1f, 0.35f, 0.5f, 0.9f}) {
      Vec3 numeric = (curves[k]->GetPosition(t + h) - curves[k]->GetPosition(t - h)) / (2 * h);
      ExpectNear(curves[k]->GetVelocity(t), numeric, 2e-2f);
    }
  }
}

TEST(CurveTest, ReverseRunsTheSameCurveBackwardsAndTwiceRestoresIt) {
  auto reversed = OneOfEachKind();
  auto original = OneOfEachKind();
  for (size_t k = 0; k < reversed.size(); ++k) {
    reversed[k]->Reverse();
    for (float t : {0.0f, 0.2f, 0.5f, 0.75f, 1.0f}) {
      ExpectNear(reversed[k]->GetPosition(t), original[k]->GetPosition(1 - t));
    }
    reversed[k]->Reverse();
    Vec3 a[4], b[4];
    int n = reversed[k]->GetControlPoints(a);
    ASSERT_EQ(n, original[k]->GetControlPoints(b));
    // Compared exactly, since reversing twice has to restore the very same control points, not
    // merely close ones.
    for (int i = 0; i < n; ++i) EXPECT_EQ(a[i], b[i]);
  }
}

TEST(CurveTest, PointHasAnUpTangentAndALeftNormal) {
  Point p({1, 2, 0});
  ExpectNear(p.GetTangent(0.3f), {0, 1, 0});
  ExpectNear(p.GetNormal(0.3f), {-1, 0, 0});
  ExpectNear(p.GetTangentSafe(1, 0.01f), {0, 1, 0});
  EXPECT_EQ(p.GetPosition(0.7f), Vec3(1, 2, 0));
}

TEST(CurveTest, SafeVariantsStepIntoTheSegmentWhereTheVelocityVanishes) {
  // The first two control points coincide, so the velocity at t = 0 is zero and the safe variant
  // looks at t = 0.01 instead. At the other end it steps back to 0.99.
  CubicBezier startFlat({0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0});
  EXPECT_EQ(startFlat.GetVelocity(0), Vec3());
  EXPECT_EQ(startFlat.GetTangent(0), Vec3());
  ExpectNear(startFlat.GetTangentSafe(0, 0.01f), startFlat.GetVelocity(0.01f).normalized());

  CubicBezier endFlat({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 0, 0});
  EXPECT_EQ(endFlat.GetVelocity(1), Vec3());
  EXPECT_EQ(endFlat.GetVelocitySafe(1, 0.01f), endFlat.GetVelocity(0.99f));

  // Non-zero velocities are returned as they are, however short.
  Line tiny({0, 0, 0}, {1e-7f, 0, 0});
  EXPECT_EQ(tiny.GetVelocitySafe(0.5f, 0.01f), Vec3(1e-7f, 0, 0));
}

// Here the velocity is zero for every t, so stepping inside finds no direction either and a fixed
// one is returned.
TEST(CurveTest, DegenerateLineFallsBackToTheXAxis) {
  Line line({2, 3, 0}, {2, 3, 0});
  for (float t : {0.0f, 0.5f, 1.0f}) {
    EXPECT_EQ(line.GetTangentSafe(t, 0.01f), Vec3(1, 0, 0));
    EXPECT_EQ(line.GetNormalSafe(t, 0.01f), Vec3(0, 1, 0));
  }
}

TEST(CurveTest, NormalIsTheTangentTurnedAnticlockwise) {
  Line line({0, 0, 0}, {0, -2, 0});
  ExpectNear(line.GetNormal(0.5f), {1, 0, 0});
}

// The curve's height is 4t(1 - t), with its top of 1 at t = 0.5. Sixteen samples at k / 15 miss
// it; the nearest, 7 / 15, gives 4 × 7 × 8 / 225 = 224 / 225.
TEST(CurveTest, BezierBoundsAreTheHullOfSixteenSamples) {
  QuadraticBezier quad({0, 0, 0}, {1, 2, 0}, {2, 0, 0});
  Aabb box({0, 0, 0}, {0, 0, 0});
  quad.AddToBounds(box);
  EXPECT_NEAR(box.max().y, 224.0f / 225.0f, 1e-5f);
  EXPECT_NEAR(box.max().x, 2, 1e-6f);

  // Bounds are added to what the box already holds, so its minimum y stays 0 although the line
  // starts at 4.
  Aabb lineBox({0, 0, 0}, {0, 0, 0});
  Line({-1, 4, 0}, {3, 5, 0}).AddToBounds(lineBox);
  EXPECT_EQ(lineBox.min(), Vec3(-1, 0, 0));
  EXPECT_EQ(lineBox.max(), Vec3(3, 5, 0));
}

TEST(CurveTest, KindNames) {
  auto curves = OneOfEachKind();
  std::vector<std::string> names;
  for (const auto& c : curves) names.push_back(CurveKindName(c->kind()));
  EXPECT_EQ(names, (std::vector<std::string>{"Point", "Line", "QuadraticBezier", "CubicBezier"}));
  EXPECT_EQ(Curve().GetPosition(0.5f), Vec3());
}

}  // namespace
}  // namespace tl
