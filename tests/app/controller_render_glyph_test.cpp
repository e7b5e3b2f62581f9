/*
 * Checks how SceneController creates pooled glyph objects and draws a glyph off screen into a
 * picture. A small JSON scene supplies the controller, an inactive camera and an inactive glyph
 * template; the fixture adds the texture and materials in code. The tests then inspect the
 * returned objects and the draws captured by the recording renderer, so no real graphics device is
 * involved. Scale and position are read from the matrix of a recorded draw.
 */
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_renderer.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "render/letter.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// A controller with one progression level whose small glyph has a static layer, and the
// off-screen camera that draws the "LetterImage" layer.
const char* kScene = R"({"roots": [
  {"name": "SceneController", "components": [{"type": "SceneController",
     "m_glyphRenderCamera": "@/GlyphCamera#Camera",
     "letterProgressionLevels": [
       {"m_id": "L0", "m_startScore": 0, "m_SmallGlyph": "@/Templates/Small#Letter",
        "m_SmallRewardGlyph": "@/Templates/Small#Letter"},
       {"m_id": "L1", "m_startScore": 10, "m_SmallGlyph": "@/Templates/Small#Letter"}]}]},
  {"name": "GlyphCamera", "active": false, "position": [0, 0, -10],
   "components": [{"type": "Camera", "m_cullingMask": 256, "m_orthographicSize": 5}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "Small", "position": [0, 0, 2], "scale": [0.5, 0.5, 1],
     "components": [{"type": "Letter", "m_Layers": [{"m_drawType": "Static", "m_weight": 0.5}]}]}]}
]})";

// The two level materials are separate objects, so comparing pointers tells which level's material
// a glyph was drawn with.
class RenderGlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
    std::string error;
    // ASSERT ends SetUp here when the scene does not load, before the lines below use objects that
    // would not exist.
    ASSERT_TRUE(SceneLoader::LoadText(scene, kScene, "render.json", &error)) << error;
    c = SceneController::instance();
    ASSERT_NE(c, nullptr);
    Camera* cam = c->m_glyphRenderCamera.get();
    ASSERT_NE(cam, nullptr);
    // Rendering depends on this texture: without it RenderGlyph draws nothing, as the last test
    // shows.
    cam->targetTexture = std::make_shared<Texture>(128, 128);
    Letter* small = scene.Find("/Templates/Small")->GetBehaviour<Letter>();
    small->m_Layers[0].m_material = std::make_shared<Material>();
    for (int i = 0; i < 2; ++i) {
      levelMaterials[i] = std::make_shared<Material>();
      c->letterProgressionLevels[size_t(i)].m_SmallGlyphMaterial = levelMaterials[i];
    }
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }
  HeadlessPlatform platform{test::TestDataDir() + "/controller"};
  Scene scene;
  SceneController* c = nullptr;
  std::shared_ptr<Material> levelMaterials[2];
};

TEST_F(RenderGlyphTest, CreatedGlyphsComeFromThePoolSetUpAndGoBack) {
  Letter* g = c->CreateGlyph("A_41", Vec2(1, 2), true);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->node()->activeInHierarchy());
  EXPECT_EQ(g->m_id, "A_41");
  EXPECT_EQ(g->m_template.get(), c->GetSmallGlyphTemplate("A_41"));
  // The position given has x and y only, so z stays at the template's 2. The 0.5 scale also comes
  // from the template.
  EXPECT_EQ(g->node()->localPosition(), Vec3(1, 2, 2)) << "the template's depth is kept";
  EXPECT_EQ(g->node()->localScale(), Vec3(0.5f, 0.5f, 1));
  // A_41 has no progress yet, so it is at level 0 and takes the first material, not the one set on
  // the template's layer.
  EXPECT_EQ(g->GetAnimationMaterial(LayerInfo::DrawType::Static), levelMaterials[0]);
  EXPECT_FALSE(g->m_strokeList.empty());
  // Destroying switches the node off and returns the object to the pool without deleting it, so
  // the pointer can still be used and the next CreateGlyph hands out the same one.
  SceneController::DestroyGlyph(g);
  EXPECT_FALSE(g->node()->activeSelf());
  EXPECT_EQ(c->CreateGlyph("B_42", Vec2(), false), g) << "the pooled object is reused";
}

TEST_F(RenderGlyphTest, RendersOnlyTheGlyphIntoTheTargetInTheLevelsMaterial) {
  auto& rec = platform.recordingRenderer();
  // The third argument is the level, which selects the second material below whatever the glyph's
  // own progress. The last asks for tall glyphs to be fitted.
  std::shared_ptr<Picture> p = c->RenderGlyph("A_41", nullptr, 1, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->texture->width(), 128);
  EXPECT_EQ(p->pivot, Vec2(0.5f, 0.5f));
  ASSERT_EQ(rec.viewCount(), 1u);
  const auto& view = rec.view(0);
  EXPECT_EQ(view.view.target, c->m_glyphRenderCamera->targetTexture.get());
  ASSERT_FALSE(view.draws.empty());
  for (const auto& d : view.draws) {
    EXPECT_EQ(d.layer, Scene::NameToLayer("LetterImage"));
    EXPECT_EQ(d.material, levelMaterials[1].get());
    // Centred: A spans -3..3 in height around 0, unscaled (6 units fit in 7).
    EXPECT_FLOAT_EQ(d.matrix.at(0, 0), 1);
  }
  EXPECT_TRUE(Graphics::submissions().empty()) << "the picture's draws do not reach the screen";
  // The camera is on only for the drawing and must be off again afterwards.
  EXPECT_FALSE(c->m_glyphRenderCamera->node()->activeSelf());

  // Reused when made here; a picture of the assets is never written over.
  EXPECT_EQ(c->RenderGlyph("B_42", p, 0, 1), p);
  auto shipped = std::make_shared<Picture>(*p);
  // The copy differs from the reusable picture in its name alone, so it is the name that marks it
  // as an asset and forces a new picture.
  shipped->name = "Art/star";
  EXPECT_NE(c->RenderGlyph("B_42", shipped, 0, 1), shipped);
}

TEST_F(RenderGlyphTest, TallGlyphsAreFittedOnlyWhenAsked) {
  auto& rec = platform.recordingRenderer();
  c->RenderGlyph("T_54", nullptr, 0, 1);
  ASSERT_FALSE(rec.view(0).draws.empty());
  // The glyph is 8.7 + 5.3 = 14 units tall and the limit is 7, so the scale is 7 / 14 = 0.5.
  EXPECT_NEAR(rec.view(0).draws[0].matrix.at(0, 0), 0.5f, 1e-3f);
  // The stroke runs from y 8.7 down to -5.3 in glyph units; scaled by half around its middle
  // it spans -3.5..3.5 on the camera.
  Vec3 top = rec.view(0).draws[0].matrix.MultiplyPoint({0, 8.7f, 0});
  // The middle of the stroke is at y 1.7. The top lies 7 units above it, and half of that is 3.5.
  EXPECT_NEAR(top.y, 3.5f, 0.3f);
  c->RenderGlyph("T_54", nullptr, 0, 0);
  // View 1 is the second rendering, as recorded views accumulate. Without fitting, the same tall
  // glyph keeps scale 1.
  EXPECT_NEAR(rec.view(1).draws[0].matrix.at(0, 0), 1, 1e-3f);
}

TEST_F(RenderGlyphTest, WithoutACameraTargetTheDestinationComesBack) {
  c->m_glyphRenderCamera->targetTexture.reset();
  auto p = std::make_shared<Picture>();
  // The caller gets its own picture back untouched, and no view is recorded, so a missing target
  // is not an error.
  EXPECT_EQ(c->RenderGlyph("A_41", p, 0, 1), p);
  EXPECT_EQ(platform.recordingRenderer().viewCount(), 0u);
}

}  // namespace
}  // namespace tl
