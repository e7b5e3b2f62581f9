/*
 * Checks the functions that copy a difficulty level and a progression level into the layers of a
 * glyph. Each test gets a glyph with one layer per draw type, calls Config functions on it and
 * reads the layers back through FindLayer. The layers start out with one shared template material,
 * so a changed material pointer shows that a look was picked and an unchanged one that the
 * template was kept. Looks are drawn with generators built from fixed numbers, and the checks
 * compare the drawn material with the lists of the level.
 */
#include "exercise/exercise_glyph_setup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/material.h"
#include "platform/node.h"
#include "platform/random.h"
#include "render/letter.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
using DrawKind = DifficultyLevel::RecordAnimDrawType;

// A glyph with the exercise's five layers, as the exercise template has them.
class ExerciseGlyphSetupTest : public ::testing::Test {
 protected:
  // The difficulty test calls this again for each pass. Each call adds another root and points
  // glyph at its new Letter, so a reference taken from Layer() before the call still belongs to
  // the former glyph.
  void SetUp() override {
    scene.MakeActive();
    glyph = scene.CreateRoot("Glyph", false)->AddBehaviour<Letter>();
    for (DrawType t : {DrawType::Static, DrawType::AutoAnimated, DrawType::GuideAnimation,
                       DrawType::InputAnimated, DrawType::DrawingRecordAnimation}) {
      LayerInfo info;
      info.m_drawType = t;
      info.m_material = templateLook;
      glyph->m_Layers.push_back(info);
    }
  }
  // Dereferences the result unchecked, so the type must be one of the five that SetUp adds.
  LayerInfo& Layer(DrawType t) { return *glyph->FindLayer(t); }

  Scene scene;
  Letter* glyph = nullptr;
  std::shared_ptr<Material> templateLook = std::make_shared<Material>();
};

TEST_F(ExerciseGlyphSetupTest, TheEasyPresetOverridesFourValuesOfTheDifficultyLevel) {
  DifficultyLevel d;
  // These four differ from what the preset writes, so an override is visible: Precise becomes
  // EasyNoFault, the hidden tracing is shown, the missing start checkpoint appears and the replay
  // is switched off.
  d.m_strokeEndType = LayerInfo::EndStrokeType::Precise;
  d.m_tracingAnimation = DrawingTracingAnimation::Off;
  d.m_idealStartCheckpoint = false;
  d.m_recordAnimation = DrawingRecordAnimation::RealTime;
  // The remaining values must arrive unchanged in both passes. The five numbers all differ, so a
  // value copied into the wrong field would be noticed.
  d.m_detectionWidth = 1.7f;
  d.m_assistFactor = 0.4f;
  d.m_tracingWithdrawalSpeed = 0.9f;
  d.m_autoAnimSpeed = 5.5f;
  d.m_showEndCheckpoint = false;
  d.m_guideAnimation = DrawingGuideAnimation::OnDrawFault;
  d.m_guideAfterIdleTime = 2.5f;

  for (bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "Easy preset" : "the level as it is");
    glyph->m_Layers.clear();
    // A new glyph for each pass, so that the second one cannot succeed on values the first one
    // wrote.
    SetUp();
    ConfigDifficulty(*glyph, d, easy);
    const auto& input = Layer(DrawType::InputAnimated);
    EXPECT_EQ(input.m_inputAnimatedParams.m_EndStrokeType,
              easy ? LayerInfo::EndStrokeType::EasyNoFault : LayerInfo::EndStrokeType::Precise);
    EXPECT_EQ(input.m_hidden, !easy) << "the tracing is shown under the preset";
    EXPECT_EQ(Layer(DrawType::GuideAnimation).m_guideAnimationParams.m_IdealStartCheckpoint, easy);
    EXPECT_EQ(Layer(DrawType::DrawingRecordAnimation).m_active, !easy)
        << "no replay under the preset";
    // The rest follows the level either way.
    EXPECT_EQ(input.m_inputAnimatedParams.m_TouchMaxDist, 1.7f);
    EXPECT_EQ(input.m_inputAnimatedParams.m_AssistFactor, 0.4f);
    EXPECT_EQ(input.m_inputAnimatedParams.m_BackwardSpeed, 0.9f);
    EXPECT_EQ(Layer(DrawType::AutoAnimated).m_autoAnimatedParams.m_AnimSpeed, 5.5f);
    EXPECT_FALSE(Layer(DrawType::GuideAnimation).m_guideAnimationParams.m_EndCheckpoint);
    EXPECT_TRUE(Layer(DrawType::GuideAnimation).m_showWhileDrawFault);
    EXPECT_EQ(Layer(DrawType::GuideAnimation).m_showWhileInputIdle, 2.5f);
  }
}

// Which look the record layer got, by its material.
struct RecordLooks {
  LetterProgressionLevel level;
  std::map<const Material*, int> drawn;
  // Clears both lists before filling them, because a default level already has entries and they
  // would take part in the draw.
  RecordLooks(int meshes, int sprites) {
    level.m_meshRecordAnimations.clear();
    level.m_spriteRecordAnimations.clear();
    for (int i = 0; i < meshes; ++i) {
      level.m_meshRecordAnimations.emplace_back();
      level.m_meshRecordAnimations.back().m_material = std::make_shared<Material>();
    }
    for (int i = 0; i < sprites; ++i) {
      level.m_spriteRecordAnimations.emplace_back();
      level.m_spriteRecordAnimations.back().m_material = std::make_shared<Material>();
      level.m_spriteRecordAnimations.back().m_weightMultiplier = 0.6f;
    }
  }
  // Compares by address. The template material and null are in neither list, so they count as not
  // a sprite.
  bool IsSprite(const Material* m) const {
    for (const auto& s : level.m_spriteRecordAnimations)
      if (s.m_material.get() == m) return true;
    return false;
  }
};

// One mesh and three sprite looks form a single pool of four, so each is expected 1000 times in
// 4000 draws, give or take 200. Choosing a list first and then a look inside it would give the
// mesh about 2000 and each sprite about 667, and both would fail.
TEST_F(ExerciseGlyphSetupTest, AnyRecordLookIsEquallyLikelyAcrossBothLists) {
  RecordLooks looks(1, 3);
  Random random(7);
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    // A mesh look keeps the weight it finds.
    Layer(DrawType::DrawingRecordAnimation).m_weightMultiplier = 1;
    ConfigRecordAnimation(*glyph, looks.level, DrawKind::Any, random);
    const LayerInfo& record = Layer(DrawType::DrawingRecordAnimation);
    ++looks.drawn[record.m_material.get()];
    // A sprite look draws quads at its own weight; a mesh look builds a ribbon.
    const bool sprite = looks.IsSprite(record.m_material.get());
    ASSERT_EQ(record.m_drawingRecordAnimationParams.m_spriteRendering, sprite);
    ASSERT_EQ(record.m_weightMultiplier, sprite ? 0.6f : 1.0f);
  }
  // Four keys also mean that no draw left the template in place beside the four looks, as that
  // would have added a fifth.
  ASSERT_EQ(looks.drawn.size(), 4u) << "every look of either list is drawn";
  for (const auto& [material, count] : looks.drawn)
    EXPECT_NEAR(count, kDraws / 4, kDraws / 20) << (looks.IsSprite(material) ? "sprite" : "mesh");
}

TEST_F(ExerciseGlyphSetupTest, RecordLooksComeFromTheKindsListAndAnEmptyListKeepsTheTemplate) {
  struct Case {
    const char* name;
    int meshes, sprites;
    DrawKind kind;
    // The sprite flag is read only when templateKept is false, so its value in the last two cases
    // has no effect.
    bool templateKept, sprite;
  } cases[] = {
      {"Mesh ignores the sprite looks", 1, 2, DrawKind::Mesh, false, false},
      {"Sprite ignores the mesh looks", 2, 1, DrawKind::Sprite, false, true},
      {"Any with only sprites draws a sprite", 0, 2, DrawKind::Any, false, true},
      {"Sprite without sprite looks keeps the template", 2, 0, DrawKind::Sprite, true, false},
      {"Any without looks keeps the template", 0, 0, DrawKind::Any, true, false},
  };
  Random random(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordLooks looks(c.meshes, c.sprites);
    // Repeated because one draw could hit the right list by luck. In the first case a draw from
    // both lists would pick the mesh one time in three, which will hardly happen twenty times
    // running.
    for (int i = 0; i < 20; ++i) {
      // Put back before each draw, otherwise a look left by the previous one would pass for a new
      // pick, or hide that the template was kept.
      Layer(DrawType::DrawingRecordAnimation).m_material = templateLook;
      ConfigRecordAnimation(*glyph, looks.level, c.kind, random);
      const Material* m = Layer(DrawType::DrawingRecordAnimation).m_material.get();
      ASSERT_EQ(m == templateLook.get(), c.templateKept);
      if (!c.templateKept) {
        ASSERT_EQ(looks.IsSprite(m), c.sprite);
      }
    }
  }
}

TEST_F(ExerciseGlyphSetupTest, DemonstrationAndTracingLooksComeFromTheLevel) {
  LetterProgressionLevel level;
  // Writes to entry 0 without adding one, so this relies on a default level having an entry in
  // both lists.
  level.m_autoAnimations[0].m_material = std::make_shared<Material>();
  level.m_autoAnimations[0].m_mapType = LayerInfo::MapType::LocalMobile;
  level.m_traceAnimations[0].m_material = std::make_shared<Material>();
  level.m_traceAnimations[0].m_headsMapType = LayerInfo::MapType::LocalFixed;
  Random random(1);
  ConfigAutoAnimation(*glyph, level, random);
  ConfigTraceAnimation(*glyph, level, random);
  EXPECT_EQ(Layer(DrawType::AutoAnimated).m_material, level.m_autoAnimations[0].m_material);
  EXPECT_EQ(Layer(DrawType::AutoAnimated).m_mapType, LayerInfo::MapType::LocalMobile);
  EXPECT_EQ(Layer(DrawType::InputAnimated).m_material, level.m_traceAnimations[0].m_material);
  EXPECT_EQ(Layer(DrawType::InputAnimated).m_headsMapType, LayerInfo::MapType::LocalFixed);

  level.m_autoAnimations.clear();
  // The earlier call replaced this material, so the template has to be restored before the check
  // can tell that an empty list changes nothing.
  Layer(DrawType::AutoAnimated).m_material = templateLook;
  ConfigAutoAnimation(*glyph, level, random);
  EXPECT_EQ(Layer(DrawType::AutoAnimated).m_material, templateLook) << "empty list: template";
}

}  // namespace
}  // namespace tl
