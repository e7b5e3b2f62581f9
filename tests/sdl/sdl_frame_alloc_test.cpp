#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/debug_overlay.h"
#include "platform/fields.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/sdl/gl_debug_overlay.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/time.h"
#include "sdl/gl_fixture.h"
#include "support/alloc_counter.h"

// Mesa's software driver (its LLVM) frees with free() what it took from the nothrow operator
// new: a mismatch inside the driver, not ours.
extern "C" const char* __asan_default_options() {
  return "alloc_dealloc_mismatch=0";
}

namespace tl::test {
namespace {

using SdlFrameAllocTest = GlTest;

// Draws a quad and a changing overlay label every frame.
class FrameLoad : public Behaviour {
  TL_BEHAVIOUR(FrameLoad)
 public:
  template <class V>
  void VisitFields(V&) {}
  void Update() override { Graphics::DrawMesh(quad, Mat4(), material, 0); }
  void OnGUI() override {
    std::snprintf(text, sizeof text, "%d fps", 50 + Time::frameCount() % 10);
    Platform::Get().overlay->Label(RectF(2, 2, 60, 20), text, 16, Rgba::white(),
                                   TextAnchor::UpperLeft);
  }
  const Mesh* quad = nullptr;
  const Material* material = nullptr;
  char text[32] = {};
};
TL_REGISTER_BEHAVIOUR(FrameLoad);

// A steady frame on the real platform: events, a mesh drawn by a screen camera, the overlay's
// text and the swap.
TEST_F(SdlFrameAllocTest, SteadyFramesAllocateNothing) {
  Scene scene;
  scene.MakeActive();
  Node* camNode = scene.CreateRoot("MainCamera");
  camNode->setLocalPosition({0, 0, -10});
  camNode->AddBehaviour<Camera>()->m_isMain = true;
  Mesh quad;
  Quad(quad, -1, -1, 1, 1, Rgba(0.2f, 0.6f, 1, 1));
  Material m;
  FrameLoad* load = camNode->AddBehaviour<FrameLoad>();
  load->quad = &quad;
  load->material = &m;
  SdlRunner runner(platform(), scene);
  runner.fixedDt = 1.0f / 60;
  // Warm-up: every digit's glyph in the atlas, buffers at their size.
  for (int i = 0; i < 20; ++i) runner.Frame();
  ASSERT_GT(platform().glOverlay().mesh().indices.size(), 0u);
  AllocCounter::Begin();
  for (int i = 0; i < 60; ++i) runner.Frame();
  EXPECT_EQ(AllocCounter::End(), 0u);
}

}  // namespace
}  // namespace tl::test
