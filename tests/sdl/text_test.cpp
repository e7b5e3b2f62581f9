#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "platform/sdl/gl_debug_overlay.h"
#include "platform/sdl/text_font.h"
#include "platform/text_markup.h"
#include "sdl/gl_fixture.h"

namespace tl::test {
namespace {

using OverlayTextTest = GlTest;

// Bright pixels of the screen, and how many fall outside the rectangle (pixels, y down).
struct Lit {
  int inside = 0, outside = 0, red = 0;
};
Lit CountLit(const Texture& screen, const RectF& r) {
  Lit n;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      Px p = PixelAt(screen, x, y);
      // Dark pixels are left out: a grey of 66 sums to 198 and is skipped, one of 67 sums to 201
      // and counts.
      if (p.r + p.g + p.b < 200) continue;
      // The right and bottom edges are exclusive: the rectangle (4, 2, 56, 24) takes x 4 to 59 and
      // y 2 to 25.
      bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      (in ? n.inside : n.outside)++;
      if (p.r > 150 && p.g < 80 && p.b < 80) n.red++;
    }
  return n;
}

TEST_F(OverlayTextTest, LabelDrawsTextInItsRectangleOverTheScene) {
  GlDebugOverlay& overlay = platform().glOverlay();
  ASSERT_NE(overlay.font(), nullptr) << "the Andika font is not in the assets";
  RenderView v;
  v.clearColor = Rgba::black();
  v.width = kScreenW;
  v.height = kScreenH;
  // An empty view cleared to black, so a bright pixel found later must come from the label.
  gl().RenderView(v, {});
  overlay.BeginFrame();
  const RectF rect(4, 2, 56, 24);
  overlay.Label(rect, "Ab 60", 18, Rgba::white(), TextAnchor::UpperLeft);
  overlay.Draw(gl(), kScreenW, kScreenH);
  Texture screen;
  ASSERT_TRUE(gl().ReadScreen(screen, kScreenW, kScreenH));
  Lit n = CountLit(screen, rect);
  EXPECT_GT(n.inside, 30);
  EXPECT_EQ(n.outside, 0);
}

// The overlay reads its font only when a label first needs it, and a store without the font
// is reported once, not at every label.
TEST_F(OverlayTextTest, TheFontIsReadWhenTheFirstLabelNeedsIt) {
  const std::string empty = MakeTempFolder("traceling-overlay");
  DirectoryResourceStore store(empty);
  LogCapture log;
  GlDebugOverlay overlay;
  overlay.SetFontStore(&store);
  overlay.BeginFrame();
  EXPECT_EQ(log.CountOf(LogType::Error), 0);
  for (int i = 0; i < 3; ++i)
    overlay.Label(RectF(0, 0, 40, 20), "60", 18, Rgba::white(), TextAnchor::UpperLeft);
  EXPECT_EQ(log.CountOf(LogType::Error), 1);
  EXPECT_TRUE(log.Contains("No overlay text"));
  EXPECT_TRUE(overlay.mesh().indices.empty());
  std::filesystem::remove_all(empty);
}

class TextLayoutTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    font = platform().glOverlay().font();
    // A fatal failure here keeps the test body from running, so the tests may dereference font.
    ASSERT_NE(font, nullptr);
  }
  // Bounds of the laid-out quads.
  static RectF Bounds(const Mesh& m) {
    // Reversed limits, so the first vertex sets all four; a mesh without vertices gives a negative
    // size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3& v : m.vertices) {
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    return RectF(x0, y0, x1 - x0, y1 - y0);
  }
  TextFont* font = nullptr;
};

TEST_F(TextLayoutTest, AnchorsPlaceTheTextInTheRectangle) {
  // The block (advance width by line heights) moves by the rectangle's free room; the glyphs
  // move with it.
  const RectF rect(100, 50, 400, 200);
  TextStyle s;
  s.fontSize = 40;
  Mesh reference;
  Vec2 size = AppendText(reference, *font, rect, "Hello", s);
  const RectF ref = Bounds(reference);
  EXPECT_NEAR(ref.x, rect.x, 4);  // the first glyph's bearing only
  EXPECT_GE(ref.y, rect.y);
  EXPECT_LE(ref.y + ref.height, rect.y + size.y);
  // A block of 100 by 50 would leave 300 by 150 free, so MiddleCenter would move it by 150 and 75.
  const float freeX = rect.width - size.x, freeY = rect.height - size.y;
  struct Case {
    TextAnchor anchor;
    float x, y;  // share of the free room before the block
  };
  const Case cases[] = {{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                        {TextAnchor::LowerRight, 1, 1},
                        {TextAnchor::UpperRight, 1, 0},
                        {TextAnchor::LowerLeft, 0, 1},
                        {TextAnchor::MiddleLeft, 0, 0.5f}};
  for (const Case& k : cases) {
    Mesh m;
    s.anchor = k.anchor;
    AppendText(m, *font, rect, "Hello", s);
    RectF b = Bounds(m);
    // Both bounds hold the same glyph bearings, so the difference is the block's movement alone.
    EXPECT_NEAR(b.x - ref.x, freeX * k.x, 1) << int(k.anchor);
    EXPECT_NEAR(b.y - ref.y, freeY * k.y, 1) << int(k.anchor);
  }
}

TEST_F(TextLayoutTest, MarkupColoursAndMonospacesWithoutDrawingTheTags) {
  TextStyle s;
  s.fontSize = 30;
  Mesh plain, marked;
  AppendText(plain, *font, RectF(0, 0, 500, 100), "AB", s);
  AppendText(marked, *font, RectF(0, 0, 500, 100), "<color=#FF000080>A</color>B", s);
  ASSERT_EQ(marked.vertices.size(), plain.vertices.size());  // tags draw no glyphs
  EXPECT_EQ(marked.colors[0], Rgba(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(marked.colors[4], Rgba::white());

  // Monospaced cells of 40 px: "il" and "WW" take the same width between glyph centres.
  Mesh narrow, wide;
  AppendText(narrow, *font, RectF(0, 0, 500, 100), "<mspace=40>il</mspace>", s);
  AppendText(wide, *font, RectF(0, 0, 500, 100), "<mspace=40>WW</mspace>", s);
  auto centre = [](const Mesh& m, int glyph) {
    // Glyph 1 reads vertices 4 and 5; their average is a centre only if the two lie on opposite
    // sides of the quad.
    return (m.vertices[size_t(glyph) * 4].x + m.vertices[size_t(glyph) * 4 + 1].x) / 2;
  };
  EXPECT_NEAR(centre(narrow, 1) - centre(narrow, 0), 40, 1.5);
  EXPECT_NEAR(centre(wide, 1) - centre(wide, 0), 40, 1.5);

  // A tag the labels do not know is text, as is markup in plain mode.
  Mesh unknown, literal;
  AppendText(unknown, *font, RectF(0, 0, 500, 100), "<b>A", s);
  s.richText = false;
  AppendText(literal, *font, RectF(0, 0, 500, 100), "<color=#FF0000FF>A", s);
  // Characters taken as text become one quad each: the unknown tag and its letter make 4, the
  // colour tag's 17 and the A make 18.
  EXPECT_EQ(unknown.vertices.size(), 4u * 4u);
  EXPECT_EQ(literal.vertices.size(), 4u * 18u);
}

TEST_F(TextLayoutTest, LinesStackByTheLineHeight) {
  TextStyle s;
  s.fontSize = 20;
  Mesh one, two;
  AppendText(one, *font, RectF(0, 0, 500, 500), "A", s);
  Vec2 size = AppendText(two, *font, RectF(0, 0, 500, 500), "A\nA", s);
  float line = font->GetMetrics(20).lineHeight;
  // Vertex 4 belongs to the second A, as the line break adds no quad; comparing the same corner of
  // the same letter leaves only the line step.
  EXPECT_NEAR(two.vertices[4].y - two.vertices[0].y, line, 1);
  EXPECT_NEAR(size.y, 2 * line, 0.01);
}

TEST(TextColorTest, HexColoursParseWithAndWithoutAlpha) {
  Rgba c;
  EXPECT_TRUE(ParseHexColor("#00FF0080", &c));
  EXPECT_EQ(c, Rgba(0, 1, 0, 128 / 255.0f));
  EXPECT_TRUE(ParseHexColor("#0000ff", &c));
  EXPECT_EQ(c, Rgba(0, 0, 1, 1));
  for (const char* bad : {"#12345", "#GG0000", "", "#123456789"})
    EXPECT_FALSE(ParseHexColor(bad, &c)) << bad;
}

}  // namespace
}  // namespace tl::test
