/*
 * Loads the app's main scene on a headless platform and checks that its parts fit together: level
 * tables, glyph templates and the camera that draws glyph pictures. The tests reach the controller
 * through its singleton once loading is done. The level checks compare values with one another
 * instead of fixing them, so the tables can be tuned.
 */
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "platform/camera.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_renderer.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "render/letter.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// The assembled app's scene, with the shipped tables, fonts and materials.
class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
    std::string error;
    // A fatal failure here keeps the test body from running, so no test works on a half-loaded
    // scene.
    ASSERT_TRUE(SceneLoader::LoadResource(scene, "Scenes/Main", &error)) << error;
    c = SceneController::instance();
    ASSERT_NE(c, nullptr);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }
  HeadlessPlatform platform;
  Scene scene;
  SceneController* c = nullptr;
};

TEST_F(MainSceneTest, LevelsAreConfiguredFromGentleToStrict) {
  ASSERT_GE(c->m_difficultyLevels.size(), 3u);
  ASSERT_GE(c->letterProgressionLevels.size(), 4u);
  EXPECT_EQ(c->letterProgressionLevels[0].m_startScore, 0);
  // Start scores must rise strictly: of two equal ones, one level could not be reached by any
  // score.
  for (size_t i = 1; i < c->letterProgressionLevels.size(); ++i) {
    const auto& l = c->letterProgressionLevels[i];
    EXPECT_GT(l.m_startScore, c->letterProgressionLevels[i - 1].m_startScore);
    EXPECT_TRUE(l.m_ExerciseGlyph && l.m_SmallGlyph && l.m_SmallRewardGlyph) << l.m_id;
    EXPECT_NE(l.m_SmallGlyphMaterial, nullptr) << l.m_id;
  }
  const auto& gentle = c->m_difficultyLevels.front();
  const auto& strict = c->m_difficultyLevels.back();
  // Only the two ends are compared; the levels between are not held to an order here.
  EXPECT_GT(gentle.m_detectionWidth, strict.m_detectionWidth);
  EXPECT_GT(gentle.m_assistFactor, strict.m_assistFactor);
  EXPECT_GT(gentle.m_maxMistakes, strict.m_maxMistakes);
  // Every difficulty has its label in the text table.
  for (const auto& d : c->m_difficultyLevels)
    EXPECT_EQ(c->GetText("TEXT_ID_" + d.m_id).find("!!!"), std::string::npos) << d.m_id;
  EXPECT_EQ(c->data.availableFonts.front(), c->GetSelectedFontName());
  EXPECT_EQ(c->glyphSets[0].size(), 26u);
}

TEST_F(MainSceneTest, EveryGlyphOfEverySetBuildsFromItsTemplateAndRenders) {
  Camera* cam = c->m_glyphRenderCamera.get();
  ASSERT_NE(cam, nullptr);
  for (int t = 0; t < 4; ++t) {
    // The enum value doubles as the index into the sets, so both must keep the same order.
    c->exerciseType = SceneController::ExerciseType(t);
    for (const std::string& id : c->glyphSets[size_t(t)]) {
      Letter* g = c->CreateGlyph(id, Vec2(), true);
      ASSERT_NE(g, nullptr) << id;
      EXPECT_FALSE(g->m_strokeList.empty()) << id;
      // Released at once, so that the glyphs of four sets do not pile up in the scene.
      SceneController::DestroyGlyph(g);
    }
    for (const std::string& id : c->data.levelRewardGlyphSets[size_t(t)])
      EXPECT_NE(c->RenderGlyph(id, nullptr, 0, 1), nullptr) << id;
  }
}

TEST_F(MainSceneTest, TheGlyphCameraDrawsPicturesIntoATargetOfItsOwn) {
  auto& rec = platform.recordingRenderer();
  std::shared_ptr<Picture> p = c->RenderGlyph("A_41", nullptr, 0, 1);
  ASSERT_NE(p, nullptr) << "no picture: the glyph camera has no target";
  EXPECT_EQ(p->texture->width(), 256);
  EXPECT_EQ(p->texture->height(), 256);
  // One view in total: loading the scene has drawn nothing by itself, so view(0) below is the
  // glyph camera's.
  ASSERT_EQ(rec.viewCount(), 1u);
  EXPECT_EQ(rec.view(0).view.target, c->m_glyphRenderCamera->targetTexture.get());
  EXPECT_FALSE(rec.view(0).draws.empty());
}

}  // namespace
}  // namespace tl
