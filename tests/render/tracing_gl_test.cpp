// A glyph of the app's font traced by a synthetic child and replayed in real time, drawn by the
// real renderer and written to glyph_trace.png in the build folder for a look: the outline, the
// traced part up to the head, and the replayed finger path, red where the finger strayed.

#include <gtest/gtest.h>

#include <memory>

#include "input/touch_input.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"
#include "render/letter.h"
#include "render/stroke_layer.h"
#include "sdl/gl_fixture.h"
#include "support/layers.h"
#include "support/paths.h"
#include "support/trace_synth.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;
constexpr LayerInfo::MapType kRounded = LayerInfo::MapType::RoundedHead;

class TracingGlTest : public test::GlTest {};

TEST_F(TracingGlTest, TracedAndReplayedGlyphShowsOutlineTraceAndRecord) {
  Time::Reset();
  Scene scene;
  scene.MakeActive();
  auto target = std::make_shared<Texture>(480, 480);
  Node* camNode = scene.CreateRoot("Camera");
  camNode->setLocalPosition({0, 0, -10});
  Camera* camera = camNode->AddBehaviour<Camera>();
  camera->m_orthographicSize = 4.5f;
  camera->m_backgroundColor = {1, 1, 1, 1};
  camera->targetTexture = target;

  LayerInfo outline =
      test::AssetLayer(DrawType::Static, "Materials/Outline", 0.62f, 0.4f, kRounded);
  LayerInfo tracing =
      test::AssetLayer(DrawType::InputAnimated, "Materials/Trace", 0.5f, 0.1f, kRounded);
  tracing.m_inputAnimatedParams.m_ForwardSpeed = 6;
  tracing.m_inputAnimatedParams.m_BackwardSpeed = 0;
  tracing.m_inputAnimatedParams.m_TouchMaxDist = 2;
  LayerInfo replay =
      test::AssetLayer(DrawType::DrawingRecordAnimation, "Materials/Replay", 0.2f, 0, kRounded);
  replay.Apply(DrawingRecordAnimation::RealTime);
  replay.m_drawingRecordAnimationParams.m_materialColor = {0.15f, 0.35f, 0.9f, 1};
  replay.m_drawingRecordAnimationParams.m_failColor = {0.95f, 0.15f, 0.1f, 1};
  ASSERT_TRUE(outline.m_material && tracing.m_material && replay.m_material);

  Node* node = scene.CreateRoot("Glyph", false);
  Letter* letter = node->AddBehaviour<Letter>();
  letter->m_id = "B_42";
  letter->m_fontSVG = SVG::Load("Fonts/ZB_F");
  ASSERT_TRUE(letter->m_fontSVG);
  letter->m_Layers = {outline, tracing, replay};
  node->SetActive(true);
  ASSERT_GE(letter->m_strokeList.size(), 2u);

  // A wobbly child who strays off the second stroke, stopped partway through it.
  test::TraceSettings s;
  s.jitter = 0.25f;
  s.drift = 0.1f;
  s.strayStroke = 1;
  s.strayAt = 0.4f;
  s.strayDistance = 1.3f;
  s.strayFrames = 5;
  auto frames = test::SynthesiseTrace(*letter, s);
  frames.resize(frames.size() * 3 / 4);
  const float dt = 1.0f / 60;
  for (const auto& f : frames) {
    TouchInput::touchInfo =
        test::TouchFor(f.phase, test::ToWorld(*node, f.position), TouchInput::touchInfo);
    Graphics::ClearSubmissions();
    Time::Advance(dt);
    letter->Update();
    Time::EndFrame();
  }
  TouchInput::touchInfo = TouchInfo();
  camera->Render();
  ASSERT_TRUE(Platform::Get().renderer->ReadPixels(*target));
  Graphics::ClearSubmissions();
  EXPECT_TRUE(target->WritePng(test::BinaryDir() + "/glyph_trace.png"));

  EXPECT_TRUE(letter->m_strokeList[0]->GetLayerStroke(1)->AnimationFinished(true));
  EXPECT_GT(test::CountNear(*target, tracing.m_material->color, 16), 300);
  EXPECT_GT(test::CountNear(*target, outline.m_material->color, 16), 300);
  EXPECT_GT(test::CountNear(*target, replay.m_drawingRecordAnimationParams.m_materialColor, 24),
            100);
}

}  // namespace
}  // namespace tl
