/*
 * Runs cameras, mesh drawing, quad materials and scripted input on a headless platform and reads
 * the results from its recording renderer. Meshes are queued with Graphics::DrawMesh, then drawn
 * by RenderFrame or by one camera's Render. The queue is shared between tests, so the fixture
 * empties it after each one. The expected coordinates follow from the fixture's screen of 1000 by
 * 500 pixels and its orthographic half-height of 5.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/scripted_input.h"
#include "platform/mesh_renderer.h"
#include "platform/node.h"
#include "platform/time.h"
#include "util/quad_controller.h"

namespace tl {
namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  // Submissions keep the addresses of meshes local to a test, which are gone by now; any left in
  // the queue would reach the next test's frame.
  void TearDown() override { Graphics::ClearSubmissions(); }
  void SetUp() override {
    Time::Reset();
    platform.Install();
    platform.headlessDevice().width = 1000;
    platform.headlessDevice().height = 500;
    camNode = scene.CreateRoot("MainCamera");
    camNode->setLocalPosition({0, 0, -10});
    camera = camNode->AddBehaviour<Camera>();
    camera->m_isMain = true;
    camera->m_orthographicSize = 5;
  }
  // One triangle at depth z. The bounds are computed by hand because the vertices are assigned
  // directly.
  static Mesh Quad(float z) {
    Mesh m;
    m.vertices = {{0, 0, z}, {1, 0, z}, {1, 1, z}};
    m.indices = {0, 1, 2};
    m.RecalculateBounds();
    return m;
  }
  // Declared before the scene, so it is destroyed after it and is still there while the nodes are
  // torn down.
  HeadlessPlatform platform;
  Scene scene;
  Node* camNode;
  Camera* camera;
};

// A half-height of 5 makes 10 units over 500 pixels, or 50 pixels a unit, and 20 units across.
// Pixel (0, 0) is therefore (-10, -5), and a depth of 10 from the camera at z = -10 gives z = 0.
// Backwards, x = 2.5 is 500 + 125 = 625 and y = 1 is 250 + 50 = 300.
TEST_F(GraphicsTest, ScreenToWorldUsesTheBottomLeftOriginAndTheHalfHeight) {
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_EQ(camera->ScreenToWorldPoint({500, 250, 0}), Vec3(0, 0, -10));
  Vec3 corner = camera->ScreenToWorldPoint({0, 0, 10});
  EXPECT_FLOAT_EQ(corner.x, -10);
  EXPECT_FLOAT_EQ(corner.y, -5);
  EXPECT_FLOAT_EQ(corner.z, 0);
  Vec3 back = camera->WorldToScreenPoint({2.5f, 1, 0});
  EXPECT_FLOAT_EQ(back.x, 625);
  EXPECT_FLOAT_EQ(back.y, 300);
}

TEST_F(GraphicsTest, FrameDrawsSubmissionsFarToNearInTheCamerasLayersThenForgetsThem) {
  // Seen from z = -10, the mesh at 3 is 13 away and the one at -1 is 9 away, so far must be drawn
  // first although near is submitted first.
  Mesh near = Quad(-1), far = Quad(3), hidden = Quad(0);
  Material mat;
  int letterImage = Scene::NameToLayer("LetterImage");
  // Every layer bit but one is set, which drops the third mesh and leaves two draws.
  camera->m_cullingMask = ~(1 << letterImage);
  Graphics::DrawMesh(&near, Mat4::Identity(), &mat, 0);
  Graphics::DrawMesh(&far, Mat4::Identity(), &mat, 0);
  Graphics::DrawMesh(&hidden, Mat4::Identity(), &mat, letterImage);
  Graphics::RenderFrame();

  const auto& r = platform.recordingRenderer();
  ASSERT_EQ(r.lastFrameViewCount(), 1u);
  const auto& draws = r.view(0).draws;
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].mesh, &far);
  EXPECT_EQ(draws[1].mesh, &near);
  EXPECT_TRUE(Graphics::submissions().empty());
}

TEST_F(GraphicsTest, AnOffscreenCameraRendersOnlyItsLayerIntoItsTarget) {
  Node* n = scene.CreateRoot("GlyphCamera");
  Camera* off = n->AddBehaviour<Camera>();
  off->targetTexture = std::make_shared<Texture>(64, 32);
  off->m_backgroundColor = Rgba(0, 0, 1, 1);
  int letterImage = Scene::NameToLayer("LetterImage");
  off->SetCullingLayers({letterImage});
  Mesh glyph = Quad(0), other = Quad(0);
  Material mat;
  Graphics::DrawMesh(&glyph, Mat4::Identity(), &mat, letterImage);
  Graphics::DrawMesh(&other, Mat4::Identity(), &mat, 0);

  // Render draws this camera alone, without RenderFrame, so one view is recorded. Its width is the
  // texture's 64, not the screen's 1000.
  off->Render();
  auto& r = platform.recordingRenderer();
  ASSERT_EQ(r.viewCount(), 1u);
  EXPECT_EQ(r.view(0).view.target, off->targetTexture.get());
  EXPECT_EQ(r.view(0).view.width, 64);
  ASSERT_EQ(r.view(0).draws.size(), 1u);
  EXPECT_EQ(r.view(0).draws[0].mesh, &glyph);
  // Brings the rendered picture into the texture, where GetPixel then looks for the background
  // colour.
  EXPECT_TRUE(platform.renderer->ReadPixels(*off->targetTexture));
  EXPECT_EQ(off->targetTexture->GetPixel(3, 3), Rgba(0, 0, 1, 1));
  EXPECT_EQ(Camera::main(), camera) << "a camera with a target is never the main view";
}

TEST_F(GraphicsTest, QuadControllerSetsTheTextureListAndTheLightParameters) {
  // Created inactive so that the material and colour are in place before activation lets the
  // controller use them.
  Node* quad = scene.CreateRoot("Quad", false);
  quad->setLocalScale({4, 2, 1});
  quad->AddBehaviour<MeshRenderer>()->m_material = std::make_shared<Material>("lit_quad");
  QuadController* q = quad->AddBehaviour<QuadController>();
  q->m_color = Rgba(1, 0, 0, 1);
  quad->SetActive(true);

  MeshRenderer* r = quad->GetBehaviour<MeshRenderer>();
  EXPECT_EQ(r->mesh().uv, (std::vector<Vec2>{{0, 0}, {1, 1}, {0.5f, 0}, {0, 1}}));
  const Material* m = r->drawMaterial();
  EXPECT_EQ(m->color, Rgba(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_UVRatio"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_LightR"), 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_LightI"), 0.165f);
  EXPECT_FLOAT_EQ(m->GetFloat("_LightU"), 0.5f);
  EXPECT_NE(m, r->m_material.get()) << "the shared material stays untouched";
}

// The three touches are queued together but handed out one a frame. The key release does not wait
// behind them: though pushed last, it shows in the first frame.
TEST_F(GraphicsTest, ScriptedTouchesArriveOnePerFrame) {
  auto& in = platform.scriptedInput();
  in.Push(ScriptedPointerInput::Phase::Began, {10, 20});
  in.Push(ScriptedPointerInput::Phase::Moved, {12, 22});
  in.Push(ScriptedPointerInput::Phase::Ended, {14, 24});
  in.PushKeyUp(Key::Escape);
  HeadlessRunner runner(platform, scene);
  runner.Frame();
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetKeyUp(Key::Escape));
  runner.Frame();
  EXPECT_FALSE(in.GetKeyUp(Key::Escape)) << "a key release lasts one frame";
  EXPECT_EQ(in.GetTouch(0).position, Vec2(12, 22));
  runner.Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  runner.Frame();
  EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
}  // namespace tl

namespace tl {
namespace {

TEST_F(GraphicsTest, AnUnchangedFrameIsNotDrawnAgain) {
  Graphics::SetRedrawOnlyOnChange(true);
  auto& rec = platform.recordingRenderer();
  Mesh m = Quad(0);
  Material mat;
  // Submits the same mesh every time, since a frame forgets its submissions, and returns whether
  // that frame was really drawn.
  auto frame = [&] {
    Graphics::DrawMesh(&m, Mat4::Identity(), &mat, 0);
    Graphics::RenderFrame();
    return Graphics::lastFrameDrawn();
  };
  EXPECT_TRUE(frame());
  int presents = rec.presents;
  EXPECT_FALSE(frame()) << "nothing changed";
  // A skipped frame is not presented either, so the count stays where it was.
  EXPECT_EQ(rec.presents, presents);
  m.MarkChanged();
  EXPECT_TRUE(frame()) << "the mesh was rebuilt";
  // The colour is assigned with no call to mark it, and the change must still be noticed.
  mat.color = Rgba(1, 0, 0, 1);
  EXPECT_TRUE(frame()) << "the material was tinted";
  camNode->setLocalPosition({1, 0, -10});
  EXPECT_TRUE(frame()) << "the view moved";
  EXPECT_FALSE(frame());
  Graphics::RequestRedraw();
  EXPECT_TRUE(frame()) << "the window asked for it";
  // With the setting off an unchanged frame is drawn again. It is static, so left on it would
  // carry over into later tests.
  Graphics::SetRedrawOnlyOnChange(false);
  EXPECT_TRUE(frame());
}

}  // namespace
}  // namespace tl
