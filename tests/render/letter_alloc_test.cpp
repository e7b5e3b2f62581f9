/*
 * Runs the same glyph demonstration twice in a headless scene and counts heap allocations in both
 * runs. The first run fills whatever is kept for reuse and proves that the counter works; the
 * second, started by Restart, must get by with that. The finished callback ends both loops, and
 * the sound player is advanced after each frame so that audio work is counted too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/sound_player.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/sprite_renderer.h"
#include "render_fixture.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

using DrawType = LayerInfo::DrawType;

// After one full demonstration and a restart, a second demonstration of a four-stroke glyph
// (outline, demonstration with hand pointer and sounds, guide lines) allocates nothing.
TEST(LetterAllocTest, SecondDemonstrationAllocatesNothing) {
  HeadlessPlatform platform;
  Scene scene;
  scene.MakeActive();
  Camera* camera = scene.CreateRoot("Camera")->AddBehaviour<Camera>();
  camera->m_isMain = true;

  Node* audio = scene.CreateRoot("Audio");
  for (int i = 0; i < 4; ++i) audio->AddBehaviour<AudioSource>();
  SoundPlayer player(audio);
  auto tone = [](const char* name) {
    return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(800, 0.1f));
  };

  Node* templates = scene.CreateRoot("Templates", false);
  Node* hand = templates->CreateChild("Hand");
  hand->AddBehaviour<SpriteRenderer>();

  auto material = std::make_shared<Material>();
  LayerInfo outline = test::MakeLayer(DrawType::Static);
  outline.m_material = material;
  outline.m_mapType = LayerInfo::MapType::LocalFixed;
  outline.m_headsMapType = LayerInfo::MapType::RoundedHead;
  LayerInfo demo = test::MakeLayer(DrawType::AutoAnimated);
  demo.m_material = material;
  demo.m_mapType = LayerInfo::MapType::LocalMobile;
  demo.m_headsMapType = LayerInfo::MapType::LocalMobile;
  demo.m_handPointer = hand;
  demo.m_Offset = {0, 0, -0.1f};
  demo.m_autoAnimatedParams.m_DrawingSound = tone("drawing");
  demo.m_autoAnimatedParams.m_FinishSound = tone("finish");

  // Created inactive so that font, layers, lines and sound player are all in place before
  // SetActive brings the letter to life. The four strokes are expected right after that.
  Node* node = scene.CreateRoot("Glyph", false);
  Letter* letter = node->AddBehaviour<Letter>();
  letter->m_id = "four_4";
  letter->m_fontSVG = test::LoadDemoFont();
  letter->m_Layers = {outline, demo};
  LineInfo line;
  line.m_material = material;
  letter->m_Lines = {line};
  letter->m_lineGuides = "GUIDE";
  letter->m_soundPlayer = &player;
  int finished = 0;
  letter->SetOnAutoAnimationFinished([&finished](Letter*, int) { ++finished; });
  node->SetActive(true);
  ASSERT_EQ(letter->m_strokeList.size(), 4u);

  HeadlessRunner runner(platform, scene, 1.0f / 60);
  int warmFrames = 0;
  test::AllocCounter::Begin();
  // The limit of 2000 frames, about 33 s at 60 per second, keeps a demonstration that never ends
  // from hanging the test; the check on finished then reports it.
  while (finished == 0 && warmFrames < 2000) {
    runner.Frame();
    player.Advance();
    ++warmFrames;
  }
  // The first run takes its pieces and arrays: the counter sees them.
  EXPECT_GT(test::AllocCounter::End(), 0u);
  ASSERT_EQ(finished, 1);
  int frames = 0;
  test::AllocCounter::Begin();
  // Inside the counted span, so the restart itself may not allocate either.
  letter->Restart();
  while (finished == 1 && frames < 2000) {
    runner.Frame();
    player.Advance();
    ++frames;
  }
  // Read before the checks that follow, so that anything the test framework allocates for them is
  // not counted.
  const size_t allocations = test::AllocCounter::End();
  EXPECT_EQ(finished, 2);
  // Guards against an empty success: a run that ended after a few frames would allocate nothing
  // without showing anything.
  EXPECT_GT(frames, 100);
  EXPECT_EQ(allocations, 0u) << "over " << frames << " frames";
}

}  // namespace
}  // namespace tl
