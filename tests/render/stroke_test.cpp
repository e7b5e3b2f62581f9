/*
 * Checks that a stroke's drawing records keep the sample they are given, derive the outside ratio
 * and vanish when cleared.
 */
#include "render/stroke.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(StrokeTest, RecordsStoreTheSampleAndCapTheOutsideRatio) {
  struct Case {
    float dist, maxDist, outside;
  };
  // The ratio is the size of dist over maxDist, at most 1: -0.05 over 0.2 gives 0.25. With maxDist
  // 0, a distance of 0.1 gives 1 and none gives 0.
  const Case cases[] = {
      {-0.3f, 0.2f, 1}, {0.1f, 0.2f, 0.5f}, {-0.05f, 0.2f, 0.25f}, {0.1f, 0, 1}, {0, 0, 0}};
  Stroke s;
  for (const Case& c : cases) s.AddRecord(1.5f, 0.1f, c.dist, 0.2f, c.maxDist, {1, 2, 0});
  ASSERT_EQ(s.drawingRecord().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const DrawingRecord& r = s.drawingRecord()[i];
    EXPECT_EQ(r.distance, cases[i].dist);
    EXPECT_FLOAT_EQ(r.outside, cases[i].outside) << i;
  }
  const DrawingRecord& first = s.drawingRecord()[0];
  EXPECT_EQ(first.time, 1.5f);
  EXPECT_EQ(first.distToPrev, 0.1f);
  EXPECT_EQ(first.angle, 0.2f);
  EXPECT_EQ(first.point, Vec3(1, 2, 0));
  s.ClearDrawingRecord();
  EXPECT_TRUE(s.drawingRecord().empty());
}

}  // namespace
}  // namespace tl
