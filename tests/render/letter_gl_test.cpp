// The glyph drawn by the real renderer: a capital from the app's font halfway through its
// demonstration, with outline, guide lines and hand pointer, read back and written to
// glyph_demo.png in the build folder for a look.

#include <gtest/gtest.h>

#include <memory>

#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "render/letter.h"
#include "render/stroke_layer.h"
#include "sdl/gl_fixture.h"
#include "support/layers.h"
#include "support/paths.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;

class LetterGlTest : public test::GlTest {};

TEST_F(LetterGlTest, GlyphMidDemonstrationShowsOutlineDrawnPartGuideLinesAndHand) {
  // The clock is shared by the whole process, so it is reset to keep time from earlier tests out
  // of this one.
  Time::Reset();
  Scene scene;
  scene.MakeActive();
  auto target = std::make_shared<Texture>(480, 480);
  Node* camNode = scene.CreateRoot("Camera");
  camNode->setLocalPosition({0, -1.5f, -10});
  Camera* camera = camNode->AddBehaviour<Camera>();
  camera->m_orthographicSize = 5;
  // White on purpose: the pixel counts at the end look for the layers' own colours, which have to
  // stand out from the background.
  camera->m_backgroundColor = {1, 1, 1, 1};
  camera->targetTexture = target;

  Node* templates = scene.CreateRoot("Templates", false);
  Node* hand = templates->CreateChild("Hand");
  auto* sprite = hand->AddBehaviour<SpriteRenderer>();
  sprite->m_sprite = Picture::LoadResource("Art/hand");
  sprite->m_material = Material::LoadResource("Materials/Sprite");

  LayerInfo outline = test::AssetLayer(DrawType::Static, "Materials/Outline", 0.6f, 0.1f,
                                       LayerInfo::MapType::LocalFixed);
  LayerInfo demo = test::AssetLayer(DrawType::AutoAnimated, "Materials/Demo", 0.5f, 0,
                                    LayerInfo::MapType::LocalFixed);
  demo.m_handPointer = hand;
  ASSERT_TRUE(outline.m_material && demo.m_material);

  // Stays inactive while its font, layers and guide lines are assigned; activating it builds the
  // strokes that the next check counts.
  Node* node = scene.CreateRoot("Glyph", false);
  Letter* letter = node->AddBehaviour<Letter>();
  letter->m_id = "A_41";
  letter->m_fontSVG = SVG::Load("Fonts/ZB_F");
  ASSERT_TRUE(letter->m_fontSVG);
  letter->m_Layers = {outline, demo};
  LineInfo top, mid, base;
  top.m_material = Material::LoadResource("Materials/GuideLineTop");
  mid.m_material = Material::LoadResource("Materials/GuideLineMid");
  base.m_material = Material::LoadResource("Materials/GuideLineBase");
  letter->m_Lines = {base, mid, top};
  letter->m_lineGuides = "GUIDE_LAYER";
  node->SetActive(true);
  ASSERT_GE(letter->m_strokeList.size(), 2u);

  // Into the second stroke of the demonstration.
  const float dt = 1.0f / 30;
  // Index 1 is the demonstration, since the layers were given as outline first and demonstration
  // second.
  const StrokeLayer* second = letter->m_strokeList[1]->GetLayerStroke(1);
  // Stops when the head of the second stroke reaches 0.4 or n has moved past 0, so the picture
  // shows a glyph still being drawn. The 600 frames, 20 s in all, only bound the loop.
  for (int frames = 0; frames < 600 && second->animEndPos.n == 0 && second->animEndPos.t < 0.4f;
       ++frames) {
    // Cleared before each update, so that after the loop only the last frame's draws are left for
    // the camera. Clearing after the update instead would leave nothing to render.
    Graphics::ClearSubmissions();
    Time::Advance(dt);
    letter->Update();
    Time::EndFrame();
  }
  camera->Render();
  // The pixels have to be fetched from the renderer into the texture first, because both the PNG
  // and the colour counts work on that copy.
  ASSERT_TRUE(Platform::Get().renderer->ReadPixels(*target));
  Graphics::ClearSubmissions();
  EXPECT_TRUE(target->WritePng(test::BinaryDir() + "/glyph_demo.png"));

  // Counts pixels within 12 of the material's colour rather than equal to it, which leaves room
  // for blending and rounding. More than 200 are required, so a few stray pixels do not pass for a
  // drawn layer.
  EXPECT_GT(test::CountNear(*target, demo.m_material->color, 12), 200);
  EXPECT_GT(test::CountNear(*target, outline.m_material->color, 12), 200);
  ASSERT_NE(letter->m_Layers[1].handPointerInst(), nullptr);
  EXPECT_TRUE(letter->m_Layers[1].handPointerInst()->activeInHierarchy());
}

}  // namespace
}  // namespace tl
