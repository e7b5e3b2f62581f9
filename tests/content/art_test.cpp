// The pictures, stroke textures and materials the app ships, read with the app's own loaders
// from the assembled asset tree: every material loads with its texture, every drawn picture
// has been rasterized at a plausible size without being cut at its border, the stroke
// textures can be tinted and repeat seamlessly along a stroke, and the hand pointer's
// fingertip sits where the glyph puts the pen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/texture.h"
#include "support/paths.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

std::string AssetsDir() {
  const char* env = std::getenv("TRACELING_ASSETS");
  return env && *env ? env : test::BinaryDir() + "/assets";
}

// File stems of one extension in a folder, sorted.
std::vector<std::string> Stems(const std::string& folder, const std::string& ext) {
  std::vector<std::string> stems;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ext) stems.push_back(entry.path().stem().string());
  std::sort(stems.begin(), stems.end());
  return stems;
}

bool PowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

int Alpha(const Texture& t, int x, int y) {
  return t.pixels()[(size_t(y) * t.width() + x) * 4 + 3];
}

// Pictures stretched over a field instead of drawn at their size (the squash court): opaque to
// the edges they are stretched across, since a clear border would fade the stretch there, and
// the same all along the length a wall is stretched to.
enum class Stretch { Both, AlongY, AlongX };

void ExpectStretchesCleanly(const Texture& t, Stretch stretch) {
  int opaque = 0, differing = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      opaque += Alpha(t, x, y) > 128;
      // Stretched along y, every row repeats the first; along x, every column does.
      const int rx = stretch == Stretch::AlongX ? 0 : x;
      const int ry = stretch == Stretch::AlongY ? 0 : y;
      const uint8_t* here = &t.pixels()[(size_t(y) * t.width() + x) * 4];
      const uint8_t* first = &t.pixels()[(size_t(ry) * t.width() + rx) * 4];
      differing += !std::equal(here, here + 4, first);
    }
  if (stretch == Stretch::Both)
    EXPECT_EQ(opaque, t.width() * t.height()) << "a stretched picture covers its rectangle";
  else
    EXPECT_GT(opaque, t.width() * t.height() / 10) << "almost nothing drawn";
  EXPECT_EQ(differing, 0) << "a wall looks the same all along";
}

class ShippedArt : public ::testing::Test {
 protected:
  void SetUp() override { m_platform.Install(); }
  void TearDown() override { m_platform.Uninstall(); }

  // Every stroke texture a material of the vertex-colour shader names ("Art/stroke_soft").
  std::set<std::string> StrokeTextures() {
    std::set<std::string> names;
    for (const std::string& stem : Stems(AssetsDir() + "/Materials", ".json")) {
      auto m = Material::LoadResource("Materials/" + stem);
      if (m && m->shader == "vertex_color_texture" && m->texture) {
        const std::string& name = m->texture->name();
        if (name.rfind("Art/stroke_", 0) == 0 || name.rfind("Art/line_", 0) == 0 ||
            name == "Art/dot")
          names.insert(name);
      }
    }
    return names;
  }

  // Named explicitly: the build's assets, or where TRACELING_ASSETS points.
  HeadlessPlatform m_platform{AssetsDir()};
};

TEST_F(ShippedArt, EveryMaterialLoadsWithItsTextureAndABrightColour) {
  const std::set<std::string> shaders = {"vertex_color_texture", "sprite", "lit_quad", "text"};
  std::vector<std::string> stems = Stems(AssetsDir() + "/Materials", ".json");
  ASSERT_GE(stems.size(), 12u) << "no materials under " << AssetsDir();
  for (const std::string& stem : stems) {
    SCOPED_TRACE(stem);
    LogCapture log;
    std::shared_ptr<Material> m = Material::LoadResource("Materials/" + stem);
    ASSERT_TRUE(m);
    EXPECT_EQ(log.CountOf(LogType::Error), 0);
    EXPECT_TRUE(shaders.count(m->shader)) << m->shader;
    for (float c : {m->color.r, m->color.g, m->color.b}) EXPECT_TRUE(c >= 0 && c <= 1) << c;
    EXPECT_GE(m->color.a, 0.5f) << "a material this faint would not read on the background";
    if (m->texture) {
      EXPECT_GE(m->texture->width(), 16);
      EXPECT_LE(m->texture->width(), 2048);
      EXPECT_GE(m->texture->height(), 16);
      EXPECT_LE(m->texture->height(), 2048);
    }
    if (m->shader == "lit_quad") {
      for (const char* f : {"_UVRatio", "_LightU", "_LightV", "_LightR", "_LightI"})
        EXPECT_TRUE(m->HasFloat(f)) << f;
    }
    if (m->shader == "vertex_color_texture" && m->texture) {
      // Strokes repeat their texture along the ribbon, which needs whole mipmap levels.
      EXPECT_TRUE(PowerOfTwo(m->texture->width()) && PowerOfTwo(m->texture->height()))
          << m->texture->width() << "x" << m->texture->height();
    }
  }
  // The looks the progression levels draw from, and the layers every glyph has.
  for (const char* look :
       {"Outline", "Demo", "Guide", "Crayon", "Paint", "Chalk", "Pencil", "Replay", "GuideLineBase",
        "GuideLineMid", "GuideLineTop", "Background", "Sprite", "LitQuad", "Text"})
    EXPECT_TRUE(std::binary_search(stems.begin(), stems.end(), look)) << look;
}

TEST_F(ShippedArt, EveryDrawnPictureIsRasterizedWholeAtAPlausibleSize) {
  std::vector<std::string> svgs = Stems(test::SourceDir() + "/assets/Art", ".svg");
  ASSERT_GE(svgs.size(), 20u);
  for (const std::string& stem : svgs) {
    SCOPED_TRACE(stem);
    std::shared_ptr<Picture> p = Picture::LoadResource("Art/" + stem);
    ASSERT_TRUE(p) << "Art/" << stem << ".png was not built from its SVG";
    const Texture& t = *p->texture;
    EXPECT_GE(std::min(t.width(), t.height()), 64);
    EXPECT_LE(std::max(t.width(), t.height()), 2048);
    const std::map<std::string, Stretch> stretched = {{"squash_floor", Stretch::Both},
                                                      {"squash_line", Stretch::Both},
                                                      {"squash_wall", Stretch::AlongY},
                                                      {"squash_front_wall", Stretch::AlongX}};
    if (auto k = stretched.find(stem); k != stretched.end()) {
      ExpectStretchesCleanly(t, k->second);
      continue;
    }
    int opaque = 0, edge = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        int a = Alpha(t, x, y);
        opaque += a > 128;
        if ((x == 0 || y == 0 || x == t.width() - 1 || y == t.height() - 1) && a > 0) ++edge;
      }
    if (stem.ends_with("background")) {
      EXPECT_EQ(opaque, t.width() * t.height()) << "a background must cover the screen";
    } else {
      // A shape that touches the border was cut by the canvas (and would smear when tiled).
      EXPECT_EQ(edge, 0);
      // A glow is soft all over by design.
      if (stem != "glow") {
        EXPECT_GT(opaque, t.width() * t.height() / 10) << "almost nothing drawn";
      }
    }
  }
}

TEST_F(ShippedArt, StrokeTexturesAreGreyAndRepeatSeamlesslyAlongTheStroke) {
  std::set<std::string> names = StrokeTextures();
  ASSERT_GE(names.size(), 8u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::shared_ptr<Texture> t = Texture::LoadResource(name);
    ASSERT_TRUE(t);
    const int w = t->width(), h = t->height();
    const auto& px = t->pixels();
    for (size_t i = 0; i < px.size(); i += 4)
      ASSERT_TRUE(px[i] == px[i + 1] && px[i + 1] == px[i + 2])
          << "a coloured texel would not take the material's colour";
    // The step from the last column round to the first must look like the steps between
    // neighbouring columns (grain has edges of its own, so compare with the larger ones), or
    // a seam shows once per stroke width.
    auto columnStep = [&](int a, int b) {
      double sum = 0;
      for (int y = 0; y < h; ++y) sum += std::abs(Alpha(*t, a, y) - Alpha(*t, b, y));
      return sum / h;
    };
    std::vector<double> steps;
    for (int x = 1; x < w; ++x) steps.push_back(columnStep(x - 1, x));
    std::sort(steps.begin(), steps.end());
    EXPECT_LE(columnStep(w - 1, 0), 1.25 * steps[steps.size() * 9 / 10] + 2);
  }
}

TEST_F(ShippedArt, RibbonTexturesFadeAtBothEdgesOfTheStroke) {
  // Across the ribbon (rows), each look must be clear at both edges, for anti-aliasing and
  // for the rounded caps that show the texture's cross-section, and solid enough inside.
  for (const std::string& name : StrokeTextures()) {
    if (name.rfind("Art/stroke_", 0) != 0) continue;
    SCOPED_TRACE(name);
    std::shared_ptr<Texture> t = Texture::LoadResource(name);
    ASSERT_TRUE(t);
    auto rowMean = [&](int y) {
      double sum = 0;
      for (int x = 0; x < t->width(); ++x) sum += Alpha(*t, x, y);
      return sum / t->width() / 255;
    };
    EXPECT_LT(rowMean(0), 0.05);
    EXPECT_LT(rowMean(t->height() - 1), 0.05);
    EXPECT_GT(rowMean(t->height() / 2), name == "Art/stroke_guide" ? 0.4 : 0.5);
  }
  // The guide is dashed: along its middle it is both clear and solid.
  std::shared_ptr<Texture> guide = Texture::LoadResource("Art/stroke_guide");
  ASSERT_TRUE(guide);
  int clear = 0, solid = 0;
  for (int x = 0; x < guide->width(); ++x) {
    int a = Alpha(*guide, x, guide->height() / 2);
    clear += a < 10;
    solid += a > 245;
  }
  EXPECT_GT(clear, guide->width() / 5);
  EXPECT_GT(solid, guide->width() / 3);
}

TEST_F(ShippedArt, TheHandPointersFingertipSitsOnThePen) {
  // The glyph places the hand's pivot 0.55 right of and 0.58 below the pen while it
  // demonstrates, 0.5 and 0.5 while it guides; the picture's fingertip sits between the two.
  std::shared_ptr<Picture> hand = Picture::LoadResource("Art/hand");
  ASSERT_TRUE(hand);
  const Texture& t = *hand->texture;
  const float ppu = hand->pixelsPerUnit;
  const int cx = int(hand->pivot.x * t.width()), cy = int((1 - hand->pivot.y) * t.height());
  for (Vec2 offset : {Vec2{0.55f, 0.58f}, Vec2{0.5f, 0.5f}}) {
    SCOPED_TRACE(offset.x);
    const int tipX = cx - int(offset.x * ppu), tipY = cy - int(offset.y * ppu);
    // On the finger, within a few pixels of its tip: something drawn just below the pen,
    // nothing a few pixels above and to the left of it.
    int near = 0;
    for (int dy = 0; dy <= 8; ++dy)
      for (int dx = -4; dx <= 4; ++dx) near += Alpha(t, tipX + dx, tipY + dy) > 200;
    EXPECT_GT(near, 20) << "no finger at the pen";
    EXPECT_EQ(Alpha(t, tipX - 12, tipY - 12), 0) << "the hand covers the pen";
  }
  int above = 0;  // the fingertip is the hand's highest point
  for (int y = 0; y < cy - int(0.58f * ppu) - 12; ++y)
    for (int x = 0; x < t.width(); ++x) above += Alpha(t, x, y) > 0;
  EXPECT_EQ(above, 0);
}

}  // namespace
}  // namespace tl
