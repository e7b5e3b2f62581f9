// The CPU canvas the report sheet is drawn with: exact shares at a shape's edges, solid colour
// inside, outlines that overlap unite, and shapes beyond the picture clipped.
#include "platform/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tl {
namespace {

const Rgba kBlack(0, 0, 0, 1);

struct Picture {
  explicit Picture(int side) : texture(side, side) {
    std::fill(texture.pixels().begin(), texture.pixels().end(), uint8_t(255));
  }
  // How much of the pixel is black: 0 for white, 1 for black.
  float Ink(int x, int y) const { return 1 - texture.GetPixel(x, y).r; }
  float TotalInk() const {
    float sum = 0;
    for (int y = 0; y < texture.height(); ++y)
      for (int x = 0; x < texture.width(); ++x) sum += Ink(x, y);
    return sum;
  }
  Texture texture;
};

TEST(RasterCanvasTest, ARectangleCoversEachPixelByItsExactShare) {
  Picture p(16);
  RasterCanvas canvas(p.texture, 2, {0, 0}, nullptr);
  // 2.25 to 5.5 points across, 1 to 3.75 down: pixels 4.5 to 11 by 2 to 7.5.
  canvas.FillRect({2.25f, 1, 3.25f, 2.75f}, kBlack);
  const struct {
    int x, y;
    float ink;
  } cases[] = {
      {6, 4, 1},     {10, 2, 1}, {4, 4, 0.5f}, {11, 4, 0}, {7, 7, 0.5f},
      {4, 7, 0.25f}, {3, 4, 0},  {6, 1, 0},    {6, 8, 0},  {15, 15, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(p.Ink(c.x, c.y), c.ink, 0.01f) << c.x << "," << c.y;
  EXPECT_NEAR(p.TotalInk(), 6.5f * 5.5f, 0.1f);
  EXPECT_EQ(p.texture.GetPixel(6, 4).a, 1.0f);
}

TEST(RasterCanvasTest, APolygonIsSolidInsideAndHoldsItsAreaAtAnySlant) {
  // A square of side 40 pixels turned by 30 degrees, so every edge is slanted and the spans
  // inside are many pixels wide.
  Picture p(64);
  RasterCanvas canvas(p.texture, 1, {0, 0}, nullptr);
  std::vector<Vec2> square;
  for (int i = 0; i < 4; ++i) {
    const float a = 0.5236f + float(i) * 1.5708f;
    square.push_back(Vec2(32, 32) + Vec2(std::cos(a), std::sin(a)) * (20 * std::sqrt(2.0f)));
  }
  canvas.FillPolygon(square, kBlack);
  EXPECT_NEAR(p.TotalInk(), 1600, 16);
  for (int y = 22; y < 42; ++y)
    for (int x = 22; x < 42; ++x) ASSERT_EQ(p.Ink(x, y), 1) << x << "," << y;
  EXPECT_EQ(p.Ink(2, 2), 0);
  // The same outline given clockwise fills the same.
  Picture q(64);
  RasterCanvas other(q.texture, 1, {0, 0}, nullptr);
  std::reverse(square.begin(), square.end());
  other.FillPolygon(square, kBlack);
  EXPECT_EQ(q.texture.pixels(), p.texture.pixels());
}

TEST(RasterCanvasTest, APenGoingBackOverItsLineInksItOnceWithRoundEnds) {
  Picture once(48), twice(48);
  const std::vector<Vec2> line = {{8, 24}, {40, 24}};
  const std::vector<Vec2> back = {{8, 24}, {40, 24}, {8, 24}, {40, 24}};
  RasterCanvas(once.texture, 1, {0, 0}, nullptr).StrokePolyline(line, 6, Rgba(0, 0, 0, 1));
  RasterCanvas(twice.texture, 1, {0, 0}, nullptr).StrokePolyline(back, 6, Rgba(0, 0, 0, 1));
  EXPECT_EQ(once.texture.pixels(), twice.texture.pixels());
  // A band 32 long and 6 wide with a half disc at each end.
  EXPECT_NEAR(once.TotalInk(), 32 * 6 + 3.1416f * 9, 3);
  EXPECT_EQ(once.Ink(24, 24), 1);
  EXPECT_GT(once.Ink(6, 24), 0.9f) << "round start";
  EXPECT_EQ(once.Ink(24, 28), 0);
}

// A finger's samples bend a little at each one: the joins leave no notch on the outer side,
// so the ink is the band's length times its width plus the two round ends.
TEST(RasterCanvasTest, ALineBendingGentlyAtEverySampleHasNoNotches) {
  for (const int samples : {10, 30, 90}) {
    Picture p(64);
    std::vector<Vec2> arc;
    for (int i = 0; i < samples; ++i) {
      const float a = 1.5708f * float(i) / float(samples - 1);
      arc.push_back(Vec2(8, 8) + Vec2(std::cos(a), std::sin(a)) * 40);
    }
    float length = 0;
    for (size_t i = 1; i < arc.size(); ++i) length += (arc[i] - arc[i - 1]).magnitude();
    RasterCanvas(p.texture, 1, {0, 0}, nullptr).StrokePolyline(arc, 6, kBlack);
    EXPECT_NEAR(p.TotalInk(), length * 6 + 3.1416f * 9, 0.01f * length * 6) << samples;
  }
}

TEST(RasterCanvasTest, ShapesBeyondThePictureAreClipped) {
  Picture p(8);
  RasterCanvas canvas(p.texture, 1, {0, 0}, nullptr);
  canvas.FillRect({-100, -100, 104, 1000}, kBlack);  // the left half, running far off
  canvas.FillRect({20, 20, 5, 5}, kBlack);           // wholly outside
  const std::vector<Vec2> far = {{-50, 2}, {60, 2}, {60, 3}};
  canvas.FillPolygon(far, kBlack);
  canvas.StrokePolyline(far, 0.5f, kBlack);
  EXPECT_EQ(p.Ink(3, 7), 1);
  EXPECT_EQ(p.Ink(4, 7), 0);
  EXPECT_GT(p.Ink(7, 2), 0);
}

}  // namespace
}  // namespace tl
