// Stroke ribbons drawn by the real renderer into a small target: the ribbon's band is lit, the
// paper around it stays clear, and the ends are round, not square.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"
#include "render_fixture.h"
#include "sdl/gl_fixture.h"

namespace tl {
namespace {

class StrokeMeshGlTest : public test::GlTest {
 protected:
  // The target is 64 x 32 pixels and the view's units are its pixels from the bottom left.
  static constexpr int kW = 64, kH = 32;

  void SetUp() override {
    GlTest::SetUp();
    Time::Reset();
    m_scene.MakeActive();
    m_node = m_scene.CreateRoot("Glyph");
    m_info.m_material = std::make_shared<Material>();  // plain white
  }
  void TearDown() override { Graphics::ClearSubmissions(); }

  // Builds the stroke as one layer of the given width and reads back what the renderer drew.
  void Draw(float width) {
    m_layer.Setup(&m_stroke, &m_info, 1.0f, 0);
    m_layer.BuildFromCurves(m_stroke.curves(), width, 1.0f);
    m_layer.Draw(m_node, 0);
    const std::vector<DrawCommand>& commands = Graphics::submissions();
    ASSERT_FALSE(commands.empty());
    std::vector<const DrawCommand*> list;
    for (const DrawCommand& c : commands) list.push_back(&c);
    RenderInto(m_target, list);
    ASSERT_TRUE(gl().ReadPixels(m_target));
  }
  // Coverage at the centre of the pixel whose lower-left corner is (x, y) from the bottom left.
  int Alpha(int x, int y) const { return test::PixelAt(m_target, x, kH - 1 - y).a; }

  Scene m_scene;
  Node* m_node = nullptr;
  Stroke m_stroke;
  LayerInfo m_info = test::MakeLayer(LayerInfo::DrawType::Static);
  StrokeLayer m_layer;
  Texture m_target{kW, kH};
};

TEST_F(StrokeMeshGlTest, RibbonIsLitInsideClearOutsideWithRoundCaps) {
  // A straight stroke along y = 16 from x = 16 to x = 48, 12 pixels wide (radius 6).
  m_stroke.AddLine({16, 16, 0}, {48, 16, 0});
  Draw(12);
  struct Case {
    int x, y;
    bool lit;
    const char* where;
  } cases[] = {
      {32, 16, true, "middle of the band"},
      {20, 20, true, "inside, near the upper edge"},
      {40, 11, true, "inside, near the lower edge"},
      {32, 24, false, "above the band"},
      {32, 7, false, "below the band"},
      {11, 16, true, "start cap, on the axis beyond the end point"},
      {52, 16, true, "end cap, on the axis beyond the end point"},
      {6, 16, false, "beyond the start cap"},
      {57, 16, false, "beyond the end cap"},
      // A square cap would cover these corners; a round cap of radius 6 does not.
      {11, 11, false, "start cap's lower corner"},
      {11, 20, false, "start cap's upper corner"},
      {52, 20, false, "end cap's upper corner"},
      {52, 11, false, "end cap's lower corner"},
      // ...but it covers points on the diagonal nearer than the radius.
      {13, 13, true, "start cap, on the diagonal inside the radius"},
      {50, 18, true, "end cap, on the diagonal inside the radius"},
  };
  for (const Case& c : cases) {
    if (c.lit)
      EXPECT_GT(Alpha(c.x, c.y), 200) << c.where << " (" << c.x << ", " << c.y << ")";
    else
      EXPECT_LT(Alpha(c.x, c.y), 40) << c.where << " (" << c.x << ", " << c.y << ")";
  }

  // The lit area matches the stadium's: a 32 x 12 band and a disc of radius 6.
  int lit = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) lit += Alpha(x, y) > 127;
  const float expected = 32 * 12 + 3.14159265f * 36;
  EXPECT_NEAR(float(lit), expected, expected * 0.06f);
}

TEST_F(StrokeMeshGlTest, DotIsARoundDiscOfTheStrokeWidth) {
  m_stroke.AddPoint({32, 16, 0});
  Draw(16);
  int lit = 0, outsideLit = 0, insideClear = 0, partial = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float d = std::hypot(float(x) + 0.5f - 32, float(y) + 0.5f - 16);
      const bool on = Alpha(x, y) > 127;
      lit += on;
      if (d > 9 && on) ++outsideLit;
      if (d < 7 && !on) ++insideClear;
      partial += Alpha(x, y) > 20 && Alpha(x, y) < 235;
    }
  EXPECT_EQ(outsideLit, 0);
  EXPECT_EQ(insideClear, 0);
  // A rim smoothed in the shader fades over its last pixel, so half coverage lies half a pixel
  // inside it.
  const float r = gl().edgeSmoothing && gl().targetSamples() == 1 ? 7.5f : 8;
  EXPECT_NEAR(float(lit), 3.14159265f * r * r, 3.14159265f * r * r * 0.08f);
  // Multisampled targets and the shader's smoothing give the rim partly covered pixels: a smooth
  // edge, not a staircase.
  if (gl().targetSamples() > 1 || gl().edgeSmoothing) {
    EXPECT_GT(partial, 16);
  }
}

// What an edge looks like: pixels partly covered, the coverage over the whole picture (in
// pixels) and the largest change of coverage between two vertically neighbouring pixels.
struct EdgeProfile {
  int partial = 0;
  float covered = 0;
  int largestStep = 0;
};

TEST_F(StrokeMeshGlTest, ShaderSmoothedEdgesAreAsSoftAsMultisampledOnesAndKeepTheArea) {
  // A slanted stroke: its edges cross the pixel rows at every phase.
  m_stroke.AddLine({10, 8, 0}, {54, 24, 0});
  m_layer.Setup(&m_stroke, &m_info, 1.0f, 0);
  m_layer.BuildFromCurves(m_stroke.curves(), 10, 1.0f);
  m_layer.Draw(m_node, 0);
  std::vector<const DrawCommand*> list;
  for (const DrawCommand& c : Graphics::submissions()) list.push_back(&c);
  ASSERT_FALSE(list.empty());

  auto render = [&](bool smoothing, int samples) {
    gl().edgeSmoothing = smoothing;
    gl().setTargetSamples(samples);
    Texture target(kW, kH);
    RenderInto(target, list);
    EXPECT_TRUE(gl().ReadPixels(target));
    EdgeProfile e;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int a = test::PixelAt(target, x, y).a;
        e.partial += a > 8 && a < 247;
        e.covered += float(a) / 255;
        if (y > 0)
          e.largestStep = std::max(e.largestStep, std::abs(a - test::PixelAt(target, x, y - 1).a));
      }
    return e;
  };
  const bool smoothing = gl().edgeSmoothing;
  const int samples = gl().targetSamples();
  const EdgeProfile hard = render(false, 1), shader = render(true, 1), msaa = render(false, 4);
  gl().edgeSmoothing = smoothing;
  gl().setTargetSamples(samples);

  EXPECT_EQ(hard.partial, 0);
  EXPECT_EQ(hard.largestStep, 255);
  // Along both long edges and round the caps nearly every pixel on the outline is partial.
  const float outline = 2 * std::hypot(44.0f, 16.0f) + 3.14159265f * 10;
  EXPECT_GT(float(shader.partial), 0.8f * outline);
  EXPECT_LT(shader.largestStep, hard.largestStep);
  // The shader's fade lies inside the outline: the area shrinks by about half a pixel along it.
  EXPECT_LT(shader.covered, hard.covered);
  EXPECT_NEAR(hard.covered - shader.covered, 0.5f * outline, 0.25f * outline);
  if (msaa.partial > 0) {
    // Four samples a pixel: a coarser ramp (quarters) over the same outline.
    EXPECT_GE(shader.partial, msaa.partial);
    EXPECT_LE(shader.largestStep, msaa.largestStep);
    EXPECT_NEAR(msaa.covered, hard.covered, 0.1f * outline);
  }
}

}  // namespace
}  // namespace tl
