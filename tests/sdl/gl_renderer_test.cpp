#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "sdl/gl_fixture.h"

namespace tl::test {
namespace {

using GlRendererTest = GlTest;

TEST_F(GlRendererTest, TriangleIsLitInsideAndClearOutside) {
  Texture target(32, 32);
  Mesh tri;
  // Lower-left half of the target (view units are pixels from the bottom left).
  tri.vertices = {{0, 0, 0}, {32, 0, 0}, {0, 32, 0}};
  tri.colors.assign(3, Rgba(1, 0, 0, 1));
  tri.indices = {0, 1, 2};
  tri.RecalculateBounds();
  Material m;
  DrawCommand c = Command(tri, m);
  RenderInto(target, {&c});
  ASSERT_TRUE(gl().ReadPixels(target));
  EXPECT_EQ(PixelAt(target, 3, 28), (Px{255, 0, 0, 255}));    // bottom left, inside
  EXPECT_EQ(PixelAt(target, 28, 3), (Px{0, 0, 0, 0}));        // top right, outside
  EXPECT_EQ(PixelAt(target, 20, 31 - 20), (Px{0, 0, 0, 0}));  // x + y > 32: outside
}

TEST_F(GlRendererTest, ReadBackRowsRunFromTheTop) {
  // A camera of half height 1 sees y in -1..1; a quad over the upper half must land in the
  // first rows of the read-back picture.
  Scene scene;
  scene.MakeActive();
  Node* camNode = scene.CreateRoot("GlyphCamera");
  camNode->setLocalPosition({0, 0, -10});
  Camera* cam = camNode->AddBehaviour<Camera>();
  cam->m_orthographicSize = 1;
  cam->m_backgroundColor = Rgba::clear();
  cam->targetTexture = std::make_shared<Texture>(16, 16);
  Mesh upper;
  Quad(upper, -1, 0, 1, 1, Rgba(0, 1, 0, 1));
  Material m;
  Graphics::DrawMesh(&upper, Mat4(), &m, 0);
  cam->Render();
  Graphics::ClearSubmissions();
  Texture& t = *cam->targetTexture;
  ASSERT_TRUE(gl().ReadPixels(t));
  EXPECT_EQ(PixelAt(t, 8, 0), (Px{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(t, 8, 7), (Px{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(t, 8, 8), (Px{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(t, 8, 15), (Px{0, 0, 0, 0}));
}

TEST_F(GlRendererTest, TextureRowsFromTheTopShowUpright) {
  // Two rows: red on top, blue below; texture coordinate v = 1 is the top of the picture.
  auto tex = std::make_shared<Texture>(1, 2);
  tex->pixels() = {255, 0, 0, 255, 0, 0, 255, 255};
  tex->repeat = false;
  tex->MarkChanged();
  Material m;
  m.texture = tex;
  Mesh q;
  Quad(q, 0, 0, 8, 8);
  Texture target(8, 8);
  DrawCommand c = Command(q, m);
  RenderInto(target, {&c});
  ASSERT_TRUE(gl().ReadPixels(target));
  EXPECT_EQ(PixelAt(target, 4, 0), (Px{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(target, 4, 7), (Px{0, 0, 255, 255}));
}

TEST_F(GlRendererTest, AlphaBlendsOverOpaqueAndReadsBackStraight) {
  auto half = std::make_shared<Texture>(2, 2);
  for (size_t i = 0; i < half->pixels().size(); i += 4) {
    half->pixels()[i] = 255;
    half->pixels()[i + 1] = 255;
    half->pixels()[i + 2] = 255;
    half->pixels()[i + 3] = 128;
  }
  half->MarkChanged();
  Material over;
  over.texture = half;
  Material opaque;
  opaque.transparent = false;
  Mesh back, front;
  Quad(back, 0, 0, 8, 8, Rgba(0, 0, 1, 1));
  Quad(front, 0, 0, 8, 8);
  DrawCommand b = Command(back, opaque), f = Command(front, over);

  struct Case {
    const char* name;
    bool withBackground;
    Px expected;
  };
  const Case cases[] = {
      // Half white over blue.
      {"over opaque", true, {128, 128, 255, 255}},
      // On a clear target the colour stays white; only the alpha is partial.
      {"over clear", false, {255, 255, 255, 128}},
  };
  for (const Case& k : cases) {
    Texture target(8, 8);
    if (k.withBackground)
      RenderInto(target, {&b, &f});
    else
      RenderInto(target, {&f});
    ASSERT_TRUE(gl().ReadPixels(target));
    EXPECT_TRUE(Near(PixelAt(target, 4, 4), k.expected))
        << k.name << ": " << PixelAt(target, 4, 4) << " expected " << k.expected;
  }
}

TEST_F(GlRendererTest, ChangedMeshIsUploadedAgain) {
  Mesh q;
  Quad(q, 0, 0, 4, 4, Rgba(1, 0, 0, 1));
  Material m;
  Texture target(4, 4);
  DrawCommand c = Command(q, m);
  RenderInto(target, {&c});
  ASSERT_TRUE(gl().ReadPixels(target));
  EXPECT_EQ(PixelAt(target, 2, 2), (Px{255, 0, 0, 255}));
  q.colors.assign(4, Rgba(0, 1, 0, 1));
  q.MarkChanged();
  RenderInto(target, {&c});
  ASSERT_TRUE(gl().ReadPixels(target));
  EXPECT_EQ(PixelAt(target, 2, 2), (Px{0, 255, 0, 255}));
}

TEST_F(GlRendererTest, MaterialColourTintsAndMissingTextureIsWhite) {
  Mesh q;
  Quad(q, 0, 0, 4, 4, Rgba(1, 1, 0, 1));
  Material m;
  m.color = Rgba(0.5f, 1, 1, 1);
  Texture target(4, 4);
  DrawCommand c = Command(q, m);
  RenderInto(target, {&c});
  ASSERT_TRUE(gl().ReadPixels(target));
  EXPECT_TRUE(Near(PixelAt(target, 2, 2), Px{128, 255, 0, 255})) << PixelAt(target, 2, 2);
}

TEST_F(GlRendererTest, LitQuadIsBrightestAtItsLight) {
  Mesh q;
  Quad(q, 0, 0, 32, 32);
  Material lit("lit_quad");
  lit.transparent = false;
  lit.color = Rgba(0.5f, 0.5f, 0.5f, 1);
  lit.SetFloat("_UVRatio", 1);
  lit.SetFloat("_LightU", 0.25f);
  lit.SetFloat("_LightV", 0.75f);
  lit.SetFloat("_LightR", 0.25f);
  lit.SetFloat("_LightI", 0.4f);
  Texture target(32, 32);
  DrawCommand c = Command(q, lit);
  RenderInto(target, {&c});
  ASSERT_TRUE(gl().ReadPixels(target));
  // The light sits a quarter in from the left and a quarter down from the top.
  Px atLight = PixelAt(target, 8, 8), far = PixelAt(target, 28, 28);
  EXPECT_GT(atLight.r, 200);
  EXPECT_TRUE(Near(far, Px{128, 128, 128, 255})) << far;
  // Without intensity the quad is its plain colour.
  lit.SetFloat("_LightI", 0);
  RenderInto(target, {&c});
  ASSERT_TRUE(gl().ReadPixels(target));
  EXPECT_TRUE(Near(PixelAt(target, 8, 8), Px{128, 128, 128, 255})) << PixelAt(target, 8, 8);
}

TEST_F(GlRendererTest, ReadPixelsOfATextureNeverRenderedFails) {
  Texture never(4, 4);
  EXPECT_FALSE(gl().ReadPixels(never));
}

// Drawn far smaller than itself a texture shows the mean of its texels: every mipmap level is
// there, odd sizes included (a missing level leaves the texture incomplete, drawn black).
TEST_F(GlRendererTest, MinifiedTexturesShowTheMeanOfTheirTexels) {
  struct Case {
    int w, h;
    bool checker;  // red and blue texels alternating, else all green
    Px expected;
  };
  const Case cases[] = {{8, 8, true, {128, 0, 128, 255}},
                        {5, 3, false, {0, 255, 0, 255}},
                        {1, 7, false, {0, 255, 0, 255}}};
  for (const Case& k : cases) {
    auto tex = std::make_shared<Texture>(k.w, k.h);
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x) {
        uint8_t* p = tex->pixels().data() + (size_t(y) * size_t(k.w) + size_t(x)) * 4;
        const bool red = (x + y) % 2 == 0;
        p[0] = k.checker && red ? 255 : 0;
        p[1] = k.checker ? 0 : 255;
        p[2] = k.checker && !red ? 255 : 0;
        p[3] = 255;
      }
    tex->repeat = false;
    Material m;
    m.texture = tex;
    Mesh q;
    Quad(q, 0, 0, 1, 1);
    DrawCommand c = Command(q, m);
    Texture target(1, 1);
    RenderInto(target, {&c});
    ASSERT_TRUE(gl().ReadPixels(target));
    EXPECT_TRUE(Near(PixelAt(target, 0, 0), k.expected, 4))
        << k.w << "x" << k.h << ": " << PixelAt(target, 0, 0) << " expected " << k.expected;
  }
}

// A picture only for the GPU gives up its pixels once uploaded and still draws; any other
// texture keeps them.
TEST_F(GlRendererTest, PicturesOnlyForUploadFreeTheirPixelsAndStillDraw) {
  for (bool onlyForUpload : {true, false}) {
    auto tex = std::make_shared<Texture>(2, 2);
    for (size_t i = 0; i < tex->pixels().size(); i += 4) tex->pixels()[i + 1] = 255;
    for (size_t i = 3; i < tex->pixels().size(); i += 4) tex->pixels()[i] = 255;
    tex->pixelsOnlyForUpload = onlyForUpload;
    Material m;
    m.texture = tex;
    Mesh q;
    Quad(q, 0, 0, 4, 4);
    DrawCommand c = Command(q, m);
    for (int frame = 0; frame < 2; ++frame) {
      Texture target(4, 4);
      RenderInto(target, {&c});
      ASSERT_TRUE(gl().ReadPixels(target));
      EXPECT_EQ(PixelAt(target, 2, 2), (Px{0, 255, 0, 255})) << onlyForUpload << frame;
    }
    EXPECT_EQ(tex->pixelsReleased(), onlyForUpload);
    EXPECT_EQ(tex->pixels().empty(), onlyForUpload);
    EXPECT_EQ(tex->width(), 2);
  }
}

// The screen's opaque backdrop is copied back while unchanged: what is drawn over it moves
// without leaving a trace, and any change to the backdrop's mesh, material or texture shows.
TEST_F(GlRendererTest, UnchangedBackdropIsCopiedBackAndChangesShow) {
  // The renderer is shared by the suite: the copy is on for this test only.
  struct CopyOn {
    CopyOn() { gl().copyBackdrop = true; }
    ~CopyOn() { gl().copyBackdrop = false; }
  } copyOn;
  auto tex = std::make_shared<Texture>(1, 1);
  tex->pixels() = {255, 255, 255, 255};
  tex->MarkChanged();
  Material opaque;
  opaque.transparent = false;
  opaque.texture = tex;
  Material over;
  Mesh back, mark;
  Quad(back, 0, 0, kScreenW, kScreenH, Rgba(0, 0, 1, 1));
  DrawCommand b = Command(back, opaque), m = Command(mark, over);
  RenderView v;
  v.viewProjection = Mat4::Ortho(0, float(kScreenW), 0, float(kScreenH), -1, 1);
  v.width = kScreenW;
  v.height = kScreenH;
  Texture shot;
  // One frame: the mark on the left or the right half, then the picture at both halves' middles.
  auto frame = [&](bool right) {
    Quad(mark, right ? 40 : 8, 8, right ? 56 : 24, 40, Rgba(1, 0, 0, 1));
    const DrawCommand* draws[] = {&b, &m};
    gl().RenderView(v, draws);
    EXPECT_TRUE(gl().ReadScreen(shot, kScreenW, kScreenH));
    gl().Present();
    return std::pair(PixelAt(shot, 16, 24), PixelAt(shot, 48, 24));
  };
  const Px red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  // Drawn, drawn and copied, then copied back three times with the mark moving.
  for (int i = 0; i < 5; ++i) {
    const bool right = i % 2;
    EXPECT_EQ(frame(right), right ? std::pair(blue, red) : std::pair(red, blue)) << "frame " << i;
  }
  struct Change {
    const char* name;
    std::function<void()> apply;
    Px backdrop;
  };
  const Change changes[] = {
      {"mesh", [&] { Quad(back, 0, 0, kScreenW, kScreenH); }, {255, 255, 255, 255}},
      {"material", [&] { opaque.color = Rgba(1, 0, 1, 1); }, {255, 0, 255, 255}},
      {"texture",
       [&] {
         tex->pixels() = {255, 255, 0, 255}, tex->MarkChanged();
       },
       red},
      {"no backdrop", [&] { b.mesh = nullptr; }, {0, 0, 0, 255}},
  };
  for (const Change& c : changes) {
    c.apply();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(frame(false).second, c.backdrop) << c.name << ", frame " << i;
  }
}

// A picture drawn no smaller than its size is uploaded without smaller levels; drawn smaller
// later it gets them, made from what was uploaded when its pixels are gone, and shows the
// mean of its texels (level 0 alone would show one red or blue texel).
TEST_F(GlRendererTest, TexturesFirstDrawnAtTheirSizeGetTheirLevelsWhenDrawnSmaller) {
  for (bool onlyForUpload : {true, false}) {
    auto tex = std::make_shared<Texture>(7, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        uint8_t* p = tex->pixels().data() + (size_t(y) * 7 + size_t(x)) * 4;
        const bool red = (x + y) % 2 == 0;
        p[0] = red ? 255 : 0;
        p[2] = red ? 0 : 255;
        p[3] = 255;
      }
    tex->repeat = false;
    tex->pixelsOnlyForUpload = onlyForUpload;
    Material m;
    m.texture = tex;
    Mesh q;
    DrawCommand c = Command(q, m);
    Texture same(7, 7), one(1, 1);
    Quad(q, 0, 0, 7, 7);
    RenderInto(same, {&c});
    ASSERT_TRUE(gl().ReadPixels(same));
    const Px red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const std::pair<Px, Px> texels{PixelAt(same, 0, 0), PixelAt(same, 1, 0)};
    EXPECT_TRUE(texels == std::pair(red, blue) || texels == std::pair(blue, red))
        << onlyForUpload << ": " << texels.first << " " << texels.second;
    EXPECT_EQ(tex->pixelsReleased(), onlyForUpload);
    Quad(q, 0, 0, 1, 1);
    RenderInto(one, {&c});
    ASSERT_TRUE(gl().ReadPixels(one));
    const Px mean = PixelAt(one, 0, 0);
    EXPECT_TRUE(mean.r > 64 && mean.r < 192 && mean.b > 64 && mean.b < 192)
        << onlyForUpload << ": " << mean;
  }
}

// Pictures of the assets that one view shows while still compressed are decoded together;
// what they draw, minified and at their size, is what decoding them one at a time draws.
TEST_F(GlRendererTest, PicturesDecodedTogetherDrawAsThoseDecodedOneByOne) {
  const char* paths[] = {"Art/hand", "Art/star", "Art/ball"};
  const float quads[][4] = {{0, 0, 64, 64}, {64, 0, 320, 256}, {0, 64, 40, 104}};
  auto draw = [&](size_t shownAtOnce, size_t views) {
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Material> materials(std::size(paths));
    std::vector<Mesh> meshes(std::size(paths));
    std::vector<DrawCommand> commands;
    for (size_t i = 0; i < std::size(paths); ++i) {
      textures.push_back(Texture::LoadResource(paths[i]));
      EXPECT_TRUE(textures.back() && textures.back()->decodePending()) << paths[i];
      materials[i].texture = textures.back();
      Quad(meshes[i], quads[i][0], quads[i][1], quads[i][2], quads[i][3]);
      commands.push_back(Command(meshes[i], materials[i]));
    }
    std::vector<const DrawCommand*> draws;
    for (const DrawCommand& c : commands) draws.push_back(&c);
    Texture target(320, 256);
    for (size_t v = 0; v < views; ++v)
      RenderInto(target, std::span<const DrawCommand* const>(draws.data(), shownAtOnce + v));
    EXPECT_TRUE(gl().ReadPixels(target));
    for (auto& t : textures) EXPECT_FALSE(t->decodePending());
    return target.pixels();
  };
  const std::vector<uint8_t> together = draw(std::size(paths), 1);
  // Each view shows one picture more: a single waiting picture is decoded where it is bound.
  const std::vector<uint8_t> oneByOne = draw(1, std::size(paths));
  EXPECT_TRUE(together == oneByOne);
}

}  // namespace
}  // namespace tl::test
