/*
 * Gives the GL tests a shared offscreen platform and the steps they are built from: fill a quad,
 * pair it with a material in a draw command, render it into a texture and compare pixels.
 * RenderInto only draws, so a test calls gl().ReadPixels on the target before PixelAt or CountNear
 * look at its bytes. The platform is static, made before a suite's first test and deleted after
 * its last, so whatever a test changes on it stays for the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/renderer.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/texture.h"
#include "support/paths.h"

namespace tl::test {

// One offscreen SDL platform with a real GL ES context for every test of the binary.
class GlTest : public ::testing::Test {
 public:
  static constexpr int kScreenW = 64, kScreenH = 48;

  static void SetUpTestSuite() {
    // SDL picks its drivers when it is initialised, so both variables are set before Start. The
    // final 1 replaces values already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    s_platform = new SdlPlatform();
    SdlOptions o;
    o.offscreen = true;
    o.hidden = true;
    o.audio = false;
    o.width = kScreenW;
    o.height = kScreenH;
    const char* assets = std::getenv("TRACELING_ASSETS");
    o.assetsRoot = assets && *assets ? assets : BinaryDir() + "/assets";
    std::string error;
    // A failed start is only noted here; SetUp then fails each test with the saved text, and the
    // null pointer keeps TearDownTestSuite from calling Uninstall.
    if (!s_platform->Start(o, &error)) {
      s_error = error;
      delete s_platform;
      s_platform = nullptr;
      return;
    }
    s_platform->Install();
  }
  static void TearDownTestSuite() {
    if (s_platform) s_platform->Uninstall();
    delete s_platform;
    s_platform = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_platform, nullptr) << s_error; }

  static SdlPlatform& platform() { return *s_platform; }
  static GlRenderer& gl() { return s_platform->glRenderer(); }

  // A quad over the rectangle of the view's units, one colour, texture coordinates 0..1.
  static void Quad(Mesh& m, float x0, float y0, float x1, float y1, Rgba color = Rgba::white()) {
    m.Clear();
    m.vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.colors.assign(4, color);
    // Two triangles share the diagonal from the first corner to the third, both counterclockwise
    // when x0 < x1 and y0 < y1.
    m.indices = {0, 1, 2, 0, 2, 3};
    m.RecalculateBounds();
    m.MarkChanged();
  }

  // Renders the draws into the target with a projection of its pixels (origin bottom left).
  static void RenderInto(Texture& target, std::span<const DrawCommand* const> draws,
                         Rgba clearColor = Rgba::clear()) {
    RenderView v;
    v.viewProjection = Mat4::Ortho(0, float(target.width()), 0, float(target.height()), -1, 1);
    v.clearColor = clearColor;
    v.target = &target;
    v.width = target.width();
    v.height = target.height();
    gl().RenderView(v, draws);
  }
  static void RenderInto(Texture& target, std::initializer_list<const DrawCommand*> draws,
                         Rgba clearColor = Rgba::clear()) {
    RenderInto(target, std::span<const DrawCommand* const>(draws.begin(), draws.size()),
               clearColor);
  }

  // The command holds only pointers, so the mesh and the material must outlive it.
  static DrawCommand Command(const Mesh& mesh, const Material& material) {
    DrawCommand c;
    c.mesh = &mesh;
    c.material = &material;
    return c;
  }

 private:
  static inline SdlPlatform* s_platform = nullptr;
  static inline std::string s_error;
};

// Channels of a read-back pixel as bytes, for readable failures.
struct Px {
  int r, g, b, a;
  bool operator==(const Px&) const = default;
};
inline Px PixelAt(const Texture& t, int x, int yFromTop) {
  // Four bytes per pixel, rows from the top: at width 32, pixel (3, 28) starts at byte (28 * 32 +
  // 3) * 4 = 3596. The coordinates are not checked.
  const uint8_t* p = t.pixels().data() + (size_t(yFromTop) * size_t(t.width()) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}
inline bool Near(const Px& a, const Px& b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}
// Pixels within `tolerance` steps of the colour c drawn at full strength.
inline int CountNear(const Texture& t, Rgba c, int tolerance) {
  // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. Alpha must be near 255 whatever c.a
  // is.
  const Px want{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f), 255};
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) n += Near(PixelAt(t, x, y), want, tolerance);
  return n;
}

}  // namespace tl::test
