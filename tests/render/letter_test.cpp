/*
 * Exercises Letter from loading through animation, drawing, cleanup and configuration. The usual
 * pattern is to build an inactive glyph, set its fields, then activate its node, because
 * activation is what loads the strokes and guide lines; a field that affects loading has no say if
 * set later. Frames are then stepped by hand: Frame empties the global submission list, advances
 * the global clock and runs one update, so the draws examined afterwards belong to the last frame
 * alone. Layer settings live in the glyph's m_Layers, and the stroke layers point back at them,
 * which lets tests change or read a setting in one place.
 */
#include "render/letter.h"

#include <gtest/gtest.h>

#include "platform/fields.h"
#include "platform/headless/headless_platform.h"
#include "platform/scene_loader.h"
#include "render_fixture.h"
#include "support/paths.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
using test::MakeLayer;

class LetterTest : public test::GlyphTest {};

TEST_F(LetterTest, MissingIdHasNoStrokesAndCountsAsFinished) {
  Letter* l = MakeGlyph("nope", {MakeLayer(DrawType::Static)});
  l->m_lineGuides = "GUIDE";
  Activate(l);
  EXPECT_TRUE(l->m_strokeList.empty());
  // It loads again on every activation, without piling up guide lines.
  l->node()->SetActive(false);
  l->node()->SetActive(true);
  EXPECT_EQ(l->m_lineList.size(), 3u);
  // With no strokes there is nothing left to wait for, so the layer reports finished although it
  // never reports started.
  EXPECT_TRUE(l->AnimationFinished(0, true));
  EXPECT_FALSE(l->AnimationStarted(0, true));
  // The bounds collapse to a single point at the origin rather than staying inverted or unset.
  EXPECT_EQ(l->m_bounds, Aabb({0, 0, 0}, {0, 0, 0}));
  Frame(l, 0.1f);
  EXPECT_EQ(Graphics::submissions().size(), 0u);  // lines without a material draw nothing
}

TEST_F(LetterTest, LoadsStrokesInGlyphUnitsWithBoundsHoldingTheOrigin) {
  Letter* l = MakeGlyph("gap_2", {MakeLayer(DrawType::Static)});
  // The offset must not leak into the loaded data: the stroke's start and both bounds corners are
  // still expected at z 0.
  l->m_zOffset = 2;
  Activate(l);
  ASSERT_EQ(l->m_strokeList.size(), 2u);
  EXPECT_TRUE(test::Near(l->m_strokeList[1]->GetStartPos(), {0, 3, 0}));
  EXPECT_TRUE(test::Near(l->m_bounds.min(), {0, 0, 0}));
  EXPECT_TRUE(test::Near(l->m_bounds.max(), {1, 3, 0}));
}

TEST_F(LetterTest, FormationRuleReordersAndReversesStrokes) {
  // The rule is written into the font's own glyph. That does not reach other tests, since the
  // fixture parses a new font in every SetUp.
  m_font->FindGlyph("gap_2")->m_rules["RULE"] = {"2", "-1"};
  Letter* l = MakeGlyph("gap_2", {MakeLayer(DrawType::Static)});
  // Has to be chosen before activation, which is when the strokes are put in order.
  l->m_letterFormation = "RULE";
  Activate(l);
  ASSERT_EQ(l->m_strokeList.size(), 2u);
  EXPECT_TRUE(test::Near(l->m_strokeList[0]->GetStartPos(), {0, 1, 0}));
  // The minus sign in "-1" flips the direction: this stroke now runs from (1, 0, 0) to (0, 0, 0).
  EXPECT_TRUE(test::Near(l->m_strokeList[1]->GetStartPos(), {1, 0, 0}));
  EXPECT_TRUE(test::Near(l->m_strokeList[1]->GetEndPos(), {0, 0, 0}));
}

TEST_F(LetterTest, LaterStrokesLieNearerAndLayersKeepTheirOffsets) {
  LayerInfo outline = MakeLayer(DrawType::Static);
  outline.m_Offset = {0, 0, 0.1f};
  Letter* l = Activate(MakeGlyph("three_3", {outline, MakeLayer(DrawType::AutoAnimated)}));
  ASSERT_EQ(l->m_strokeList.size(), 3u);
  for (const auto& s : l->m_strokeList) ASSERT_EQ(s->layers().size(), 2u);
  // Each stroke index moves 0.005 towards negative z, added to the layer's own offset. Stroke 2 of
  // the outline layer therefore lies at 0.1 - 2 * 0.005 = 0.09, and the same stroke of the second
  // layer, which has no offset, at -0.01.
  EXPECT_FLOAT_EQ(l->m_strokeList[2]->GetLayerStroke(0)->offset().z, 0.1f - 0.01f);
  EXPECT_FLOAT_EQ(l->m_strokeList[2]->GetLayerStroke(1)->offset().z, -0.01f);
  EXPECT_FLOAT_EQ(l->m_strokeList[1]->GetLayerStroke(1)->offset().z, -0.005f);
  // Every stroke layer of one index shares its glyph's configuration.
  EXPECT_EQ(l->m_strokeList[2]->GetLayerStroke(1)->m_layerInfo, &l->m_Layers[1]);
  // Lookup by draw type and lookup by index must yield the same object, not an equal copy.
  EXPECT_EQ(l->m_strokeList[0]->GetLayerStroke(DrawType::AutoAnimated),
            l->m_strokeList[0]->GetLayerStroke(1));
  // Neighbour lookup ends in null at both ends of the layer list; it does not wrap round.
  EXPECT_EQ(l->m_strokeList[0]->GetPrevLayerStroke(l->m_strokeList[0]->GetLayerStroke(0)), nullptr);
  EXPECT_EQ(l->m_strokeList[0]->GetNextLayerStroke(l->m_strokeList[0]->GetLayerStroke(1)), nullptr);
  EXPECT_TRUE(l->m_strokeList[0]->FirstOne());
  EXPECT_TRUE(l->m_strokeList[2]->LastOne());

  // Activating again sets the strokes up again instead of adding layers.
  l->node()->SetActive(false);
  l->node()->SetActive(true);
  EXPECT_EQ(l->m_strokeList[0]->layers().size(), 2u);
}

TEST_F(LetterTest, HiddenLayerStillAnimatesAndFiresItsCallbackOncePerTransition) {
  LayerInfo demo = MakeLayer(DrawType::AutoAnimated);
  demo.m_hidden = true;
  Letter* l = Activate(MakeGlyph("gap_2", {demo}));
  std::vector<int> calls;
  l->SetOnAutoAnimationFinished([&](Letter* who, int layer) {
    EXPECT_EQ(who, l);
    calls.push_back(layer);
  });
  // With steps of 0.1, fewer than 100 frames means the animation ends within 10 seconds of glyph
  // time. The helper gives up at 1000 frames, so a callback that never comes fails the test
  // instead of hanging it.
  int frames = FramesUntil(l, 0.1f, [&] { return !calls.empty(); });
  EXPECT_LT(frames, 100);
  EXPECT_TRUE(l->AnimationFinished(0, true));
  // Two more seconds in the finished state must not call back again: the callback marks the change
  // to finished, not the state.
  for (int i = 0; i < 20; ++i) Frame(l, 0.1f);
  EXPECT_EQ(calls, std::vector<int>{0});
  EXPECT_TRUE(Graphics::submissions().empty());

  // Resetting leaves the finished state, which arms the callback for a second call.
  l->ResetAnimation(0);
  EXPECT_FALSE(l->AnimationFinished(0, true));
  FramesUntil(l, 0.1f, [&] { return calls.size() == 2; });
  EXPECT_EQ(calls, (std::vector<int>{0, 0}));
}

TEST_F(LetterTest, InactiveLayersAreNeitherUpdatedNorDrawn) {
  LayerInfo once = MakeLayer(DrawType::Static);
  once.m_inactiveOnReplay = true;
  Letter* l = Activate(MakeGlyph("line_1", {once, MakeLayer(DrawType::Static)}));
  // A repeat count of 1 makes this a replay, so the layer flagged m_inactiveOnReplay is skipped
  // while its neighbour still builds and draws.
  l->m_repeatCount = 1;
  Frame(l, 0.1f);
  EXPECT_TRUE(l->m_strokeList[0]->GetLayerStroke(0)->draws().empty());
  EXPECT_FALSE(l->m_strokeList[0]->GetLayerStroke(1)->draws().empty());
  EXPECT_EQ(Graphics::submissions().size(), 3u);  // one piece: two caps and a ribbon
  // Both layers are Static, yet only the first of that type is switched off.
  l->ActivateAnimation(DrawType::Static, false);
  EXPECT_FALSE(l->m_Layers[0].m_active);
  EXPECT_TRUE(l->m_Layers[1].m_active);
}

TEST_F(LetterTest, GuideLinesTakeTheirKindAndAreDrawnInLayerZero) {
  LineInfo thin, thick;
  thin.m_weight = 0.05f;
  thick.m_weight = 0.2f;
  thin.m_material = thick.m_material = std::make_shared<Material>();
  Letter* l = MakeGlyph("line_1", {MakeLayer(DrawType::Static)});
  l->m_Lines = {thin, thick};
  l->m_lineGuides = "GUIDE";
  // Puts the node on a layer other than 0, so that draws made in the node's layer cannot be
  // mistaken for guide lines in the count below.
  l->node()->setLayer(3);
  Activate(l);
  ASSERT_EQ(l->m_lineList.size(), 3u);
  EXPECT_FLOAT_EQ(l->m_lineList[0]->m_weight, 0.05f);
  EXPECT_FLOAT_EQ(l->m_lineList[2]->m_weight, 0.2f);  // "GUIDE1" is line type 1
  // Four vertices: a guide line is a single quad.
  EXPECT_EQ(l->m_lineList[0]->mesh().vertexCount(), 4);
  Frame(l, 0.1f);
  int lineDraws = 0;
  for (const DrawCommand& c : Graphics::submissions()) lineDraws += c.layer == 0;
  EXPECT_EQ(lineDraws, 3);
}

TEST_F(LetterTest, ClearRestoresTheTemplateAndGivesEverythingBack) {
  Letter* templ =
      MakeGlyph("line_1", {MakeLayer(DrawType::Static), MakeLayer(DrawType::AutoAnimated)});
  templ->m_Layers[1].m_autoAnimatedParams.m_AnimSpeed = 3;
  Letter* l = Node::Instantiate(templ);
  ASSERT_NE(l, nullptr);
  l->m_template = templ;
  l->m_fontSVG = m_font;
  l->m_lineGuides = "GUIDE";
  l->m_leftHanded = true;
  Activate(l);
  // These changes make the copy differ from its template, so that Clear has something to undo: the
  // speed goes from 3 to 5 and has to come back as 3.
  l->SetAutoAnimationSpeed(5);
  l->SetDrawingStaticAnimation(DrawingStaticAnimation::Off, 0.2f);
  l->m_mistakes = 4;
  ASSERT_FALSE(l->m_strokeList.empty());
  l->Clear();
  EXPECT_TRUE(l->m_strokeList.empty());
  EXPECT_TRUE(l->m_lineList.empty());
  // The template still holds the font, so an empty pointer here shows that Clear lets go of it
  // rather than copying it across.
  EXPECT_FALSE(l->m_fontSVG);
  EXPECT_FALSE(l->m_leftHanded);
  EXPECT_EQ(l->m_mistakes, 0);
  EXPECT_FLOAT_EQ(l->m_Layers[1].m_autoAnimatedParams.m_AnimSpeed, 3);
  EXPECT_TRUE(l->m_Layers[0].m_active);
  // The link to the template survives Clear, unlike the font and the per-use state.
  EXPECT_EQ(l->m_template.get(), templ);

  // A shorter layer list cannot take the template's.
  l->m_Layers.pop_back();
  // The copy now has one layer against the template's two, and the mismatch is reported by
  // returning false.
  EXPECT_FALSE(l->CopyFrom(*templ));
}

TEST_F(LetterTest, SettersReachEveryLayerOfTheirTypeOrOnlyTheFirst) {
  Letter* l = MakeGlyph(
      "line_1", {MakeLayer(DrawType::InputAnimated), MakeLayer(DrawType::Static),
                 MakeLayer(DrawType::InputAnimated), MakeLayer(DrawType::DrawingRecordAnimation)});
  // The glyph is never activated in this test: the setters work on m_Layers and need no strokes.
  // Layers 0 and 2 share a type, which separates setters that reach both from those that stop at
  // the first.
  l->SetBackwardSpeed(7);
  l->SetEndStrokeType(LayerInfo::EndStrokeType::Precise);
  EXPECT_FLOAT_EQ(l->m_Layers[0].m_inputAnimatedParams.m_BackwardSpeed, 7);
  EXPECT_FLOAT_EQ(l->m_Layers[2].m_inputAnimatedParams.m_BackwardSpeed, 7);
  // The Static layer carries the same parameter block, but its type does not match, so its value
  // stays 2.
  EXPECT_FLOAT_EQ(l->m_Layers[1].m_inputAnimatedParams.m_BackwardSpeed, 2);
  EXPECT_EQ(l->m_Layers[2].m_inputAnimatedParams.m_EndStrokeType,
            LayerInfo::EndStrokeType::Precise);

  l->SetAnimationWeightMultiplier(DrawType::InputAnimated, 2);
  EXPECT_FLOAT_EQ(l->m_Layers[0].m_weightMultiplier, 2);
  EXPECT_FLOAT_EQ(l->m_Layers[2].m_weightMultiplier, 1);
  l->ActivateAnimation(DrawType::InputAnimated, false);
  EXPECT_FALSE(l->m_Layers[0].m_active);
  EXPECT_TRUE(l->m_Layers[2].m_active);

  l->SetDrawingRecordAnimColors({0, 1, 0, 1}, {1, 0, 1, 1}, true);
  EXPECT_FALSE(l->m_Layers[3].m_drawingRecordAnimationParams.m_spriteRendering);
  EXPECT_EQ(l->m_Layers[3].m_drawingRecordAnimationParams.m_failColor, Rgba(1, 0, 1, 1));
  l->SetDrawingTracingAnimation(DrawingTracingAnimation::Off, 0);
  // Layer 2 is the second of its type, so hiding reaches past the first match.
  EXPECT_TRUE(l->m_Layers[2].m_hidden);
  EXPECT_EQ(l->GetAnimationMaterial(DrawType::Static), l->m_Layers[1].m_material);
  // Asking for a type the glyph lacks gives null, for the material as well as for the layer.
  EXPECT_EQ(l->GetAnimationMaterial(DrawType::GuideAnimation), nullptr);
  EXPECT_EQ(l->GetLayerIndex(DrawType::DrawingRecordAnimation), 3);
  EXPECT_EQ(l->FindLayer(DrawType::AutoAnimated), nullptr);
}

TEST_F(LetterTest, TracingMetricsNeedMoreThanTenSamples) {
  Letter* l = Activate(MakeGlyph("gap_2", {MakeLayer(DrawType::Static)}));
  Stroke& a = *l->m_strokeList[0];
  Stroke& b = *l->m_strokeList[1];
  // Five samples on each stroke make ten for the whole glyph, one short of what the metrics need;
  // until then they return 0.
  for (int i = 0; i < 5; ++i) a.AddRecord(0, 0.1f, 0.1f, 0.2f, 0.25f, {});
  for (int i = 0; i < 5; ++i) b.AddRecord(0, 0.1f, 0.1f, 0.2f, 0.25f, {});
  EXPECT_EQ(l->GetTracingBias(), 0);
  EXPECT_EQ(l->GetTracingImprecision(), 0);
  EXPECT_EQ(l->GetTracingPosDeviation(), 0);
  EXPECT_EQ(l->GetTracingDirDeviation(), 0);

  // The eleventh sample. Its angle of 0.5 is the newest on its stroke and must not count: with
  // every angle included the mean would be (10 * 0.2 + 0.5) / 11, about 0.227, instead of 0.2.
  b.AddRecord(0, 0.1f, 0.1f, 0.5f, 0.25f, {});
  EXPECT_NEAR(l->GetTracingBias(), 0.1f, 1e-6f);
  EXPECT_NEAR(l->GetTracingPosDeviation(), 0.1f, 1e-6f);
  EXPECT_NEAR(l->GetTracingImprecision(), 0, 1e-4f);
  // The last sample of each stroke is left out: nine angles of 0.2.
  EXPECT_NEAR(l->GetTracingDirDeviation(), 0.2f, 1e-6f);

  b.AddRecord(0, 0.1f, -0.5f, 0, 0.25f, {});
  // The bias is a signed mean, so the sample at -0.5 pulls it down: (1.1 - 0.5) / 12 = 0.05.
  const float mean = (11 * 0.1f - 0.5f) / 12;
  EXPECT_NEAR(l->GetTracingBias(), mean, 1e-6f);
  // Population variance, divided by all 12 samples: (11 * 0.0025 + 0.3025) / 12 = 0.0275, whose
  // root, about 0.166, is the expected imprecision.
  const float var = (11 * (0.1f - mean) * (0.1f - mean) + (-0.5f - mean) * (-0.5f - mean)) / 12;
  EXPECT_NEAR(l->GetTracingImprecision(), std::sqrt(var), 1e-5f);
  l->ResetDrawingRecord();
  EXPECT_TRUE(a.drawingRecord().empty());
}

TEST_F(LetterTest, FieldsAreNamedForSceneFiles) {
  Letter* l = MakeGlyph("line_1", {MakeLayer(DrawType::AutoAnimated)});
  DumpVisitor dump;
  // Enum values are expected as their names and nested parameters under their own field names, the
  // same spelling the scene text below uses for its keys.
  l->AcceptFields(dump);
  const std::string& text = dump.text();
  for (const char* name :
       {"m_segmentLength", "m_Layers", "m_drawType = AutoAnimated", "m_autoAnimatedParams",
        "m_AnimSpeed = 2", "m_handPointerInst", "m_mapType = Global"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

// The hand is a child of the glyph while the checkpoint is its sibling, so a copy of the glyph has
// one reference inside the copied subtree and one outside it. Both sit under an inactive parent.
constexpr const char* kGlyphScene = R"({
  "roots": [{
    "name": "Templates", "active": false,
    "children": [
      {"name": "Check"},
      {"name": "Glyph", "layer": "LetterImage",
       "components": [{
         "type": "Letter", "m_segmentLength": 0.05, "m_lineGuides": "GUIDE",
         "m_Lines": [{"m_weight": 0.08, "m_material": "res:Materials/GuideLineBase"}],
         "m_Layers": [
           {"m_drawType": "Static", "m_material": "res:Materials/Outline", "m_weight": 0.6,
            "m_mapType": "LocalFixed", "m_headsMapType": "RoundedHead", "m_Offset": [0, 0, 0.1]},
           {"m_drawType": "AutoAnimated", "m_hideAfterLayerFinished": "AutoAnimated",
            "m_handPointer": "@/Templates/Glyph/Hand",
            "m_checkPoints": ["@/Templates/Check", "@/Templates/Check"],
            "m_autoAnimatedParams": {"m_AnimSpeed": 3, "m_StrokePosChangeIdleTime": 0.4}}
         ]}],
       "children": [{"name": "Hand"}]}
    ]}]
})";

TEST_F(LetterTest, SceneFilesConfigureTheLayersAndCopiesPointIntoThemselves) {
  HeadlessPlatform platform(test::BinaryDir() + "/assets");
  // Installed ahead of the load because the scene text names its materials by resource path.
  platform.Install();
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadText(m_scene, kGlyphScene, "glyph.json", &error)) << error;
  Node* glyphNode = m_scene.Find("/Templates/Glyph");
  ASSERT_NE(glyphNode, nullptr);
  Letter* templ = glyphNode->GetBehaviour<Letter>();
  ASSERT_NE(templ, nullptr);
  EXPECT_FLOAT_EQ(templ->m_segmentLength, 0.05f);
  ASSERT_EQ(templ->m_Layers.size(), 2u);
  const LayerInfo& outline = templ->m_Layers[0];
  EXPECT_EQ(outline.m_headsMapType, LayerInfo::MapType::RoundedHead);
  EXPECT_TRUE(outline.m_material);
  EXPECT_FLOAT_EQ(outline.m_Offset.z, 0.1f);
  const LayerInfo& demo = templ->m_Layers[1];
  EXPECT_EQ(demo.m_hideAfterLayerFinished, DrawType::AutoAnimated);
  EXPECT_FLOAT_EQ(demo.m_autoAnimatedParams.m_AnimSpeed, 3);
  // The scene text leaves this field out, so it keeps its default of 0.5 even though other fields
  // of the same block are set.
  EXPECT_FLOAT_EQ(demo.m_autoAnimatedParams.m_StrokeDirChangeIdleTime, 0.5f);
  EXPECT_EQ(demo.m_checkPoints[1].get(), m_scene.Find("/Templates/Check"));
  EXPECT_TRUE(templ->m_Lines[0].m_material);

  // A copy's hand template is its own child; the checkpoints outside stay shared.
  Letter* copy = Node::Instantiate(templ);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_Layers[1].m_handPointer.get(), copy->node()->Find("Hand"));
  EXPECT_EQ(copy->m_Layers[1].m_checkPoints[0].get(), m_scene.Find("/Templates/Check"));
  // The scene text gives neither an id nor a font, and both are needed before activation can load
  // strokes.
  copy->m_id = "line_1";
  copy->m_fontSVG = m_font;
  Activate(copy);
  EXPECT_EQ(copy->m_lineList.size(), 3u);
  EXPECT_FLOAT_EQ(copy->m_lineList[2]->m_weight, 0.08f);  // one kind serves every type
  Frame(copy, 0.1f);
  EXPECT_FALSE(copy->m_strokeList[0]->GetLayerStroke(0)->draws().empty());
}

}  // namespace
}  // namespace tl
