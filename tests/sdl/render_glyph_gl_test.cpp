// Glyph pictures made by the controller on the real renderer, as the boards will show them.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/scene_controller.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "sdl/gl_fixture.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

class RenderGlyphGlTest : public test::GlTest {};

struct Coverage {
  int count = 0;
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
  double r = 0, g = 0, b = 0;
};

// The pixels the glyph covers, their box and their mean colour.
Coverage Covered(const Texture& t) {
  Coverage c;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      test::Px p = test::PixelAt(t, x, y);
      if (p.a < 128) continue;
      ++c.count;
      c.minX = std::min(c.minX, x);
      c.maxX = std::max(c.maxX, x);
      c.minY = std::min(c.minY, y);
      c.maxY = std::max(c.maxY, y);
      c.r += p.r;
      c.g += p.g;
      c.b += p.b;
    }
  if (c.count) c.r /= c.count, c.g /= c.count, c.b /= c.count;
  return c;
}

TEST_F(RenderGlyphGlTest, APictureOfTheGlyphInTheLevelsLook) {
  Time::Reset();
  Scene scene;
  scene.MakeActive();
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadResource(scene, "Scenes/Main", &error)) << error;
  SceneController* c = SceneController::instance();
  ASSERT_NE(c, nullptr);
  Camera* cam = c->m_glyphRenderCamera.get();
  ASSERT_NE(cam, nullptr);
  cam->targetTexture = std::make_shared<Texture>(128, 128);

  std::shared_ptr<Picture> crayon = c->RenderGlyph("O_4F", nullptr, 0, 1);
  ASSERT_NE(crayon, nullptr);
  Coverage o = Covered(*crayon->texture);
  ASSERT_GT(o.count, 300) << "the picture is not empty";
  // The O is round and centred; a lower-case l is a tall stick.
  int w = o.maxX - o.minX, h = o.maxY - o.minY;
  EXPECT_NEAR(h, w, 4);
  EXPECT_NEAR((o.minX + o.maxX) / 2.0, 64, 6);
  EXPECT_NEAR((o.minY + o.maxY) / 2.0, 64, 6);
  Coverage l = Covered(*c->RenderGlyph("l_6C", nullptr, 0, 1)->texture);
  EXPECT_GT(l.maxY - l.minY, 4 * (l.maxX - l.minX));
  // Level 0 draws in crayon green, level 2 in chalk blue.
  EXPECT_GT(o.g, o.r + 60);
  EXPECT_GT(o.g, o.b + 30);
  std::shared_ptr<Picture> chalk = c->RenderGlyph("O_4F", nullptr, 2, 1);
  Coverage k = Covered(*chalk->texture);
  ASSERT_GT(k.count, 300);
  EXPECT_GT(k.b, k.r + 60);
  crayon->texture->WritePng(test::BinaryDir() + "/render_glyph_O.png");
  DebugHelper::StopCrashReports();
}

}  // namespace
}  // namespace tl
