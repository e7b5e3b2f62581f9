#include <gtest/gtest.h>

#include "platform/headless/headless_audio.h"
#include "platform/resource_store.h"
#include "support/alloc_counter.h"
#include "support/paths.h"

namespace tl {
namespace {

TEST(AudioMixerAllocTest, SteadyMixingAllocatesNothing) {
  HeadlessAudio audio(48000, 2);
  std::vector<std::unique_ptr<AudioChannel>> channels;
  auto mono = std::make_shared<AudioClip>("mono", 44100, 1, std::vector<float>(4410, 0.01f));
  auto stereo = std::make_shared<AudioClip>("stereo", 48000, 2, std::vector<float>(9600, 0.01f));
  for (int i = 0; i < 16; ++i) {
    channels.push_back(audio.CreateChannel());
    channels.back()->setClip(i % 2 ? mono : stereo);
    // Every third channel does not loop; its clip of 0.1 s runs out during the test, so restarting
    // through Play is measured too.
    channels.back()->setLoop(i % 3 != 0);
    channels.back()->Play();
  }
  audio.Advance(0.02f);
  test::AllocCounter::Begin();
  for (int frame = 0; frame < 100; ++frame) {
    channels[size_t(frame % 16)]->setVolume(float(frame % 10) / 10);
    if (!channels[size_t(frame % 16)]->isPlaying()) channels[size_t(frame % 16)]->Play();
    audio.Advance(frame % 2 ? 0.02f : 1.0f / 60);
  }
  EXPECT_EQ(test::AllocCounter::End(), 0u);
}

// Music plays from its file: reading, looping (which opens the Vorbis stream again in its own
// memory), cutting off and resuming allocate nothing once the channel holds the clip.
TEST(AudioMixerAllocTest, StreamedClipsMixWithoutAllocating) {
  // At the Ogg file's rate; the 44.1 kHz WAV plays frame for frame too, its pitch no matter here.
  HeadlessAudio audio(22050, 2);
  std::vector<std::unique_ptr<AudioChannel>> channels;
  for (const char* name : {"tone_22k_mono.ogg", "tone_44k_stereo.wav"}) {
    auto file = std::make_shared<const std::vector<uint8_t>>(
        *ReadFileBytes(test::TestDataDir() + "/audio/" + name));
    auto clip = std::make_shared<AudioClip>(name, file, *OpenAudioStream(*file, nullptr));
    ASSERT_TRUE(clip->streamed());
    channels.push_back(audio.CreateChannel());
    channels.back()->setClip(clip);
    channels.back()->setLoop(true);
    channels.back()->Play();
  }
  audio.Advance(0.02f);
  channels[0]->Pause();
  audio.Advance(0.02f);
  channels[0]->UnPause();
  test::AllocCounter::Begin();
  for (int frame = 0; frame < 200; ++frame) {  // 4 s: the 0.25 s loop comes round 16 times
    AudioChannel& c = *channels[size_t(frame % 2)];
    c.setVolume(float(frame % 10) / 10);
    if (frame % 50 == 7) c.Pause();
    if (frame % 50 == 9) c.UnPause();
    audio.Advance(0.02f);
  }
  EXPECT_EQ(test::AllocCounter::End(), 0u);
  EXPECT_TRUE(channels[0]->isPlaying());
}

}  // namespace
}  // namespace tl
