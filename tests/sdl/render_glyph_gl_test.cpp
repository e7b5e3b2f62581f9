// Glyph pictures made by the controller on the real renderer, as the boards will show them.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/scene_controller.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "sdl/gl_fixture.h"
#include "support/paths.h"
#include "ui/glyph_renderer.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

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

// The app's main scene as shipped: its glyph camera makes its own target.
class RenderGlyphGlTest : public test::GlTest {
 protected:
  void SetUp() override {
    test::GlTest::SetUp();
    Time::Reset();
    scene.MakeActive();
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadResource(scene, "Scenes/Main", &error)) << error;
    c = SceneController::instance();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->m_glyphRenderCamera.get(), nullptr);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }
  Scene scene;
  SceneController* c = nullptr;
};

TEST_F(RenderGlyphGlTest, APictureOfTheGlyphInTheLevelsLook) {
  std::shared_ptr<Picture> crayon = c->RenderGlyph("O_4F", nullptr, 0, 1);
  ASSERT_NE(crayon, nullptr);
  ASSERT_EQ(crayon->texture->width(), 256);
  ASSERT_EQ(crayon->texture->height(), 256);
  Coverage o = Covered(*crayon->texture);
  ASSERT_GT(o.count, 1200) << "the picture is not empty";
  // The O is round and centred; a lower-case l is a tall stick.
  int w = o.maxX - o.minX, h = o.maxY - o.minY;
  EXPECT_NEAR(h, w, 8);
  EXPECT_NEAR((o.minX + o.maxX) / 2.0, 128, 12);
  EXPECT_NEAR((o.minY + o.maxY) / 2.0, 128, 12);
  Coverage l = Covered(*c->RenderGlyph("l_6C", nullptr, 0, 1)->texture);
  EXPECT_GT(l.maxY - l.minY, 4 * (l.maxX - l.minX));
  // Level 0 draws in crayon green, level 2 in chalk blue.
  EXPECT_GT(o.g, o.r + 60);
  EXPECT_GT(o.g, o.b + 30);
  std::shared_ptr<Picture> chalk = c->RenderGlyph("O_4F", nullptr, 2, 1);
  Coverage k = Covered(*chalk->texture);
  ASSERT_GT(k.count, 1200);
  EXPECT_GT(k.b, k.r + 60);
  crayon->texture->WritePng(test::BinaryDir() + "/render_glyph_O.png");
}

// What buttons, boards and rewards show: a picture control with a glyph preview is filled as
// soon as it is created.
TEST_F(RenderGlyphGlTest, APreviewInAPictureControlGetsPixels) {
  Node* preview = scene.CreateRoot("Preview");
  Image* image = preview->AddBehaviour<Image>();
  GlyphRenderer* r = preview->AddBehaviour<GlyphRenderer>();
  r->glyphId = "B_42";
  r->level = 0;
  r->RenderIfChanged();
  ASSERT_NE(image->m_sprite, nullptr);
  Coverage b = Covered(*image->m_sprite->texture);
  EXPECT_GT(b.count, 1200);
}

}  // namespace
}  // namespace tl
