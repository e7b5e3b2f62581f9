/*
 * Keeps sixteen channels of mono and stereo clips playing and requires that, after one warm-up
 * block, a hundred further blocks allocate nothing.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_audio.h"
#include "support/alloc_counter.h"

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

}  // namespace
}  // namespace tl
