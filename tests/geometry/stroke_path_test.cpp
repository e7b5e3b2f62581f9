/*
 * Checks how a StrokePath strings segments together: a pen position, set by MoveTo or left by the
 * last segment, supplies the start of the next one, and questions about start, end, direction and
 * bounds are answered from the stored curves. The cases also pin the answers for a path that holds
 * no curve at all.
 */
#include "geometry/stroke_path.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// The buffer has room for the four points of a cubic, and the returned count trims it, giving two
// for a line.
std::vector<Vec3> ControlPoints(const Curve& c) {
  Vec3 p[4];
  int n = c.GetControlPoints(p);
  return std::vector<Vec3>(p, p + n);
}

TEST(StrokePathTest, PenContinuesFromTheLastSegmentAfterAFurtherMove) {
  StrokePath s;
  s.MoveTo({1, 1, 0});
  s.AddLine({2, 1, 0});
  // With a segment already present, this move has no effect on the pen: the next line starts at
  // (2, 1), not at (7, 7).
  s.MoveTo({7, 7, 0});
  s.AddLine({3, 4, 0});
  ASSERT_EQ(s.curves().size(), 2u);
  EXPECT_EQ(ControlPoints(*s.curves()[0]), (std::vector<Vec3>{{1, 1, 0}, {2, 1, 0}}));
  EXPECT_EQ(ControlPoints(*s.curves()[1]), (std::vector<Vec3>{{2, 1, 0}, {3, 4, 0}}));
}

TEST(StrokePathTest, HorizontalAndVerticalKeepThePensOtherCoordinate) {
  StrokePath s;
  s.AddQuadraticBezier({0, 0, 0}, {0, 5, 0}, {1, 2, 0});
  // AddLineH takes x = 5 and drops the 9, since the pen's y is 2; AddLineV below takes y = -1 and
  // drops the -3.
  s.AddLineH({5, 9, 0});
  EXPECT_EQ(ControlPoints(*s.curves()[1]), (std::vector<Vec3>{{1, 2, 0}, {5, 2, 0}}));
  s.AddLineV({-3, -1, 0});
  EXPECT_EQ(ControlPoints(*s.curves()[2]), (std::vector<Vec3>{{5, 2, 0}, {5, -1, 0}}));
  s.AddCubicBezier({6, 0, 0}, {7, 0, 0}, {8, 1, 0});
  EXPECT_EQ(ControlPoints(*s.curves()[3]).front(), Vec3(5, -1, 0));
  EXPECT_EQ(s.GetLastPos(), Vec3(8, 1, 0));
}

TEST(StrokePathTest, ReverseSwapsTheOrderAndTheDirectionOfEverySegment) {
  Vec3 a{0, 0, 0}, b{1, 0, 0}, c{3, 2, 0};
  StrokePath s;
  s.AddLine(a, b);
  s.AddCubicBezier(b, {2, 0, 0}, {3, 1, 0}, c);
  s.Reverse();
  ASSERT_EQ(s.curves().size(), 2u);
  EXPECT_EQ(s.curves()[0]->kind(), CurveKind::CubicBezier);
  EXPECT_EQ(ControlPoints(*s.curves()[0]), (std::vector<Vec3>{c, {3, 1, 0}, {2, 0, 0}, b}));
  EXPECT_EQ(ControlPoints(*s.curves()[1]), (std::vector<Vec3>{b, a}));
  EXPECT_EQ(s.GetStartPos(), c);
  EXPECT_EQ(s.GetEndPos(), a);
}

TEST(StrokePathTest, StartAndEndDirectionsAreThePlainTangents) {
  StrokePath s;
  s.AddCubicBezier({0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 1, 0});
  // The end tangent is (2, 4) - (2, 1) = (0, 3), scaled to length one.
  s.AddLine({2, 4, 0});
  EXPECT_EQ(s.GetStartDir(), Vec3());  // the first control point sits on the start
  EXPECT_EQ(s.GetEndDir(), Vec3(0, 1, 0));
}

TEST(StrokePathTest, ADotIsAPointStroke) {
  StrokePath dot;
  dot.MoveTo({4, 5, 0});
  dot.AddPoint();
  EXPECT_TRUE(dot.IsPoint());
  EXPECT_EQ(dot.GetStartPos(), Vec3(4, 5, 0));
  EXPECT_EQ(dot.GetStartDir(), Vec3(0, 1, 0));

  StrokePath twoDots;
  twoDots.AddPoint({0, 0, 0});
  twoDots.AddPoint({1, 0, 0});
  // A single point segment makes a dot; two of them are an ordinary path.
  EXPECT_FALSE(twoDots.IsPoint());
  StrokePath line;
  line.AddLine({0, 0, 0}, {1, 0, 0});
  EXPECT_FALSE(line.IsPoint());
}

TEST(StrokePathTest, APathWithoutSegmentsAnswersZeroInsteadOfFailing) {
  StrokePath empty;
  empty.MoveTo({3, 3, 0});
  EXPECT_EQ(empty.GetLastPos(), Vec3(3, 3, 0));
  EXPECT_FALSE(empty.IsPoint());
  EXPECT_EQ(empty.GetStartPos(), Vec3());
  EXPECT_EQ(empty.GetEndDir(), Vec3());
  // Neither reversing nothing nor adding a null curve may crash or leave a segment behind.
  empty.Reverse();
  empty.AddCurve(nullptr);
  EXPECT_TRUE(empty.curves().empty());
}

TEST(StrokePathTest, BoundsGrowByEverySegment) {
  StrokePath s;
  s.AddLine({-2, 1, 0}, {0, 3, 0});
  s.AddPoint({4, -1, 0});
  Aabb box({0, 0, 0}, {0, 0, 0});
  s.AddToBounds(box);
  EXPECT_EQ(box.min(), Vec3(-2, -1, 0));
  EXPECT_EQ(box.max(), Vec3(4, 3, 0));
}

}  // namespace
}  // namespace tl
