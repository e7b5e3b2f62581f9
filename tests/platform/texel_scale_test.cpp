#include <gtest/gtest.h>

#include <cmath>

#include "platform/texel_scale.h"

namespace tl {
namespace {

// A quad over x0..x1, y0..y1 with texture coordinates 0..u, 0..v.
Mesh Quad(float x0, float y0, float x1, float y1, float u = 1, float v = 1) {
  Mesh m;
  m.vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  m.uv = {{0, 0}, {u, 0}, {u, v}, {0, v}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// Texels a pixel spans where a quad in pixel units (origin bottom left) shows a texture: the
// longer axis counts, as GL's level choice takes it.
TEST(TexelScaleTest, TexelsPerPixelOfQuadsInAView) {
  struct Case {
    const char* what;
    Mesh mesh;
    int viewW, viewH, texW, texH;
    float expected;
  };
  const float kBackground = 1024.0f / 540;
  const Case cases[] = {
      {"drawn at its size", Quad(0, 0, 64, 64), 100, 100, 64, 64, 1},
      {"twice its size", Quad(10, 10, 138, 138), 200, 200, 64, 64, 0.5f},
      {"half its size", Quad(0, 0, 32, 32), 100, 100, 64, 64, 2},
      {"squeezed across only", Quad(0, 0, 16, 256), 300, 300, 64, 64, 4},
      // 1024 x 1024 covering a 540 x 960 window: wider than the window, cut at the sides.
      {"a background in a small window", Quad(0, 0, 540, 540), 540, 960, 1024, 1024, kBackground},
      {"a repeated texture", Quad(0, 0, 64, 64, 4, 1), 100, 100, 64, 64, 4},
      {"a mirrored quad", Quad(64, 0, 0, 64), 100, 100, 64, 64, 1},
  };
  for (const Case& c : cases) {
    const Mat4 pixels = Mat4::Ortho(0, float(c.viewW), 0, float(c.viewH), -1, 1);
    EXPECT_NEAR(TexelScale::Largest(c.mesh, pixels, c.viewW, c.viewH, c.texW, c.texH), c.expected,
                1e-3f)
        << c.what;
  }
}

// A mesh that samples one texel never needs smaller levels; one too large to measure on
// every draw always gets them; triangles that cover nothing or point past the vertices
// count for nothing.
TEST(TexelScaleTest, UnmeasuredMeshesAndDegenerateTriangles) {
  const Mat4 pixels = Mat4::Ortho(0, 100, 0, 100, -1, 1);
  Mesh noUv = Quad(0, 0, 1, 1);
  noUv.uv.clear();
  EXPECT_EQ(TexelScale::Largest(noUv, pixels, 100, 100, 64, 64), 0);

  Mesh many;
  for (size_t i = 0; i <= TexelScale::kMaxTriangles; ++i) {
    const uint32_t base = uint32_t(many.vertices.size());
    Mesh q = Quad(float(i), 0, float(i) + 50, 50);
    many.vertices.insert(many.vertices.end(), q.vertices.begin(), q.vertices.end());
    many.uv.insert(many.uv.end(), q.uv.begin(), q.uv.end());
    many.indices.insert(many.indices.end(), {base, base + 1, base + 2});
  }
  EXPECT_TRUE(std::isinf(TexelScale::Largest(many, pixels, 100, 100, 64, 64)));

  Mesh odd = Quad(0, 0, 64, 64);
  odd.indices.insert(odd.indices.end(), {0, 0, 1, 0, 1, 9});
  EXPECT_NEAR(TexelScale::Largest(odd, pixels, 100, 100, 64, 64), 1, 1e-3f);
}

}  // namespace
}  // namespace tl
