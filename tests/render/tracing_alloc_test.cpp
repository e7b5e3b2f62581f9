/*
 * Runs one glyph through demonstration, trace and replay twice on a headless platform and requires
 * the second run to make no heap allocation. Pixel samples pushed into the scripted input reach
 * the layers through TouchInput, which a behaviour samples in its update. The first run lets the
 * layers take the storage they need, and its demonstration is measured in frames so that the
 * second script can wait as long. The script must be queued before counting begins, so that its
 * own storage is not counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/sound_player.h"
#include "input/touch_input.h"
#include "motion/transform_animation.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/sprite_renderer.h"
#include "render_fixture.h"
#include "support/alloc_counter.h"
#include "support/trace_synth.h"

namespace tl {

// Takes the frame's touch sample before the glyph updates, as the application controller does.
class PointerSampler : public Behaviour {
  TL_BEHAVIOUR(PointerSampler)
 public:
  template <class V>
  void VisitFields(V&) {}
  void Update() override { TouchInput::Sample(); }
};
TL_REGISTER_BEHAVIOUR(PointerSampler);

namespace {

using DrawType = LayerInfo::DrawType;
using Phase = ScriptedPointerInput::Phase;

// After one full demonstration, trace and replay and a restart, the second run of an exercise
// glyph with all five layers (outline, demonstration, guide with checkpoints, tracing with
// sounds, real-time replay), traced by a finger through touch input, allocates nothing.
TEST(TracingAllocTest, SecondTraceWithRealTimeReplayAllocatesNothing) {
  HeadlessPlatform platform;
  platform.Install();
  platform.headlessDevice().width = 1000;
  platform.headlessDevice().height = 1000;
  Scene scene;
  scene.MakeActive();
  scene.CreateRoot("Input")->AddBehaviour<PointerSampler>();
  Camera* camera = scene.CreateRoot("Camera")->AddBehaviour<Camera>();
  camera->m_isMain = true;
  // This is half the view's height: 1000 pixels show 10 units, so a world unit covers 100 pixels.
  camera->m_orthographicSize = 5;
  TouchInput::Init();

  Node* audio = scene.CreateRoot("Audio");
  for (int i = 0; i < 6; ++i) audio->AddBehaviour<AudioSource>();
  SoundPlayer player(audio);
  auto tone = [](const char* name) {
    // 800 samples at 8000 a second make a tenth of a second of sound.
    return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(800, 0.1f));
  };

  Node* templates = scene.CreateRoot("Templates", false);
  Node* hand = templates->CreateChild("Hand");
  hand->AddBehaviour<SpriteRenderer>();
  std::array<Node*, 2> checkpoints{};
  for (int i = 0; i < 2; ++i) {
    checkpoints[size_t(i)] = templates->CreateChild(i == 0 ? "Start" : "End");
    checkpoints[size_t(i)]->setLocalScale({0.8f, 0.8f, 1});
    checkpoints[size_t(i)]->AddBehaviour<SpriteRenderer>();
    checkpoints[size_t(i)]->AddBehaviour<TransformAnimation>();
  }

  auto material = std::make_shared<Material>();
  LayerInfo outline = test::MakeLayer(DrawType::Static);
  outline.m_mapType = LayerInfo::MapType::Global;
  LayerInfo demo = test::MakeLayer(DrawType::AutoAnimated);
  demo.m_mapType = LayerInfo::MapType::LocalFixed;
  demo.m_handPointer = hand;
  demo.m_autoAnimatedParams.m_AnimSpeed = 6;
  demo.m_autoAnimatedParams.m_DrawingSound = tone("demo");
  demo.m_autoAnimatedParams.m_FinishSound = tone("demoFinish");
  LayerInfo guide = test::MakeLayer(DrawType::GuideAnimation);
  guide.m_mapType = LayerInfo::MapType::LocalMobile;
  guide.m_headsMapType = LayerInfo::MapType::RoundedHead;
  guide.m_waitForLayerFinished = DrawType::AutoAnimated;
  guide.m_handPointer = hand;
  guide.m_checkPoints = {checkpoints[0], checkpoints[1]};
  guide.m_checkPointSounds = {tone("start"), tone("end")};
  LayerInfo tracing = test::MakeLayer(DrawType::InputAnimated);
  tracing.m_mapType = LayerInfo::MapType::LocalFixed;
  tracing.m_headsMapType = LayerInfo::MapType::RoundedHead;
  // The tracing waits for the demonstration, so touches are queued for after it in both runs.
  tracing.m_waitForLayerFinished = DrawType::AutoAnimated;
  auto& p = tracing.m_inputAnimatedParams;
  p.m_ForwardSpeed = 6;
  p.m_BackwardSpeed = 0;
  p.m_TouchMaxDist = 2;
  p.m_DrawingSound = tone("drawing");
  p.m_StrokeEndSound = tone("strokeEnd");
  p.m_FinishSound = tone("finish");
  p.m_FailSound = tone("fail");
  p.m_OffSound = tone("off");
  LayerInfo replay = test::MakeLayer(DrawType::DrawingRecordAnimation);
  replay.Apply(DrawingRecordAnimation::RealTime);

  // Created inactive so that the letter's font, layers and player are in place before
  // SetActive(true); the strokes are checked only after that.
  Node* node = scene.CreateRoot("Glyph", false);
  Letter* letter = node->AddBehaviour<Letter>();
  letter->m_id = "four_4";
  letter->m_fontSVG = test::LoadDemoFont();
  // The order matters: the checks below address the demonstration as layer 1 and the replay as
  // layer 4.
  letter->m_Layers = {outline, demo, guide, tracing, replay};
  letter->m_soundPlayer = &player;
  int traced = 0;
  letter->SetOnInputAnimationFinished([&traced](Letter*, int) { ++traced; });
  node->SetActive(true);
  ASSERT_EQ(letter->m_strokeList.size(), 4u);

  // A child with a wobbly finger, one stray off the path and a far touch.
  test::TraceSettings settings;
  settings.jitter = 0.15f;
  settings.strayStroke = 2;
  settings.strayDistance = 1.5f;
  settings.farTouchStroke = 3;
  const auto pixels = test::ToPixels(test::SynthesiseTrace(*letter, settings), *node, *camera);
  auto& input = platform.scriptedInput();

  HeadlessRunner runner(platform, scene, 1.0f / 60);
  // expectTraced is the total over both runs, since traced is never reset. The frame cap ends the
  // loop if a trace never finishes, so the test fails on its checks instead of hanging.
  auto run = [&](int demoFrames, int expectTraced) {
    int frames = 0;
    while (frames < demoFrames || input.remaining() > 0 || traced < expectTraced) {
      runner.Frame();
      player.Advance();
      if (++frames > 20000) break;
    }
    // The replay and the fades settle.
    for (int i = 0; i < 30; ++i, ++frames) {
      runner.Frame();
      player.Advance();
    }
    return frames;
  };

  // First run: the demonstration, then the trace.
  int demoFrames = 0;
  while (!letter->AnimationFinished(1, true) && demoFrames < 2000) {
    runner.Frame();
    player.Advance();
    ++demoFrames;
  }
  for (const auto& s : pixels) input.Push(s);
  test::AllocCounter::Begin();
  run(0, 1);
  // A count above zero also shows that the counter is working; otherwise the zero demanded later
  // would prove little.
  EXPECT_GT(test::AllocCounter::End(), 0u) << "the first run takes its pieces";
  ASSERT_EQ(traced, 1);
  EXPECT_GE(letter->m_mistakes, 1);
  const int firstMistakes = letter->m_mistakes;

  // The script of the second run waits out the demonstration; queued before counting.
  for (int i = 0; i < demoFrames; ++i) input.Push(Phase::None, {});
  for (const auto& s : pixels) input.Push(s);
  test::AllocCounter::Begin();
  // Restarting and clearing the record fall inside the counted stretch, so they may not allocate
  // either.
  letter->Restart();
  letter->ResetDrawingRecord();
  const int frames = run(demoFrames, 2);
  // Read before the checks, so nothing they allocate is counted.
  const size_t allocations = test::AllocCounter::End();
  EXPECT_EQ(traced, 2);
  // The same samples must be judged the same way; a different count would mean the second run did
  // not repeat the first.
  EXPECT_EQ(letter->m_mistakes, firstMistakes);
  EXPECT_GT(frames, int(pixels.size()));
  EXPECT_EQ(allocations, 0u) << "over " << frames << " frames";
  // The replay must have drawn something, or zero allocations could come from a layer that did
  // nothing.
  EXPECT_FALSE(letter->m_strokeList[3]->GetLayerStroke(4)->draws().empty());
}

}  // namespace
}  // namespace tl
