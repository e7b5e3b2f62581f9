#include <gtest/gtest.h>

#include "audio/sound_player.h"
#include "platform/headless/headless_audio.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

// A busy stretch of the app's audio: requests, fades, pauses and cut-offs every frame, with
// the mix that follows. None of it may allocate once the clips and channels exist.
TEST(SoundPlayerAllocTest, FramesOfRequestsAndFadesAllocateNothing) {
  Time::Reset();
  HeadlessAudio audio;
  Scene scene;
  Node* controller = scene.CreateRoot("Controller");
  for (int i = 0; i < 8; ++i) controller->AddBehaviour<AudioSource>();
  SoundPlayer player(controller);
  auto clip = [](const char* name, int rate, float seconds) {
    return std::make_shared<AudioClip>(name, rate, 1,
                                       std::vector<float>(size_t(float(rate) * seconds), 0.1f));
  };
  AudioClipPtr music = clip("music", 22050, 2), voice = clip("voice", 48000, 0.4f),
               click = clip("click", 44100, 0.05f);
  auto frame = [&](int i) {
    if (i % 90 == 0) player.PlayMusic(music, true, true, 0.5f);
    if (i % 20 == 0) player.PlayVoice(voice, false, true);
    if (i % 3 == 0) player.PlaySound(click);
    if (i % 45 == 10) player.Pause(music, 0.2f);
    if (i % 45 == 30) player.Resume(music, 0.2f);
    if (i % 50 == 25) player.StopVoices(0);
    if (i % 70 == 0) player.SetMusicVolume(float(i % 7) / 7);
    Time::Advance(1.0f / 60);
    player.Advance();
    audio.Advance(1.0f / 60);
  };
  for (int i = 0; i < 200; ++i) frame(i);
  test::AllocCounter::Begin();
  for (int i = 200; i < 800; ++i) frame(i);
  EXPECT_EQ(test::AllocCounter::End(), 0u);
  Time::Reset();
}

}  // namespace
}  // namespace tl
