#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio_channel.h"
#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio.h"

namespace tl {
namespace {

// Clips hold 16-bit samples: a value comes back within one step of them.
constexpr float kLsb = 1.0f / 32768;

AudioClipPtr Constant(float value, int frames, int rate = 48000, int channels = 1) {
  return std::make_shared<AudioClip>("dc", rate, channels,
                                     std::vector<float>(size_t(frames * channels), value));
}

// Sample i holds i / frames, so a sample's value tells where in the clip it came from.
AudioClipPtr Ramp(int frames, int rate = 48000) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i) / float(frames);
  return std::make_shared<AudioClip>("ramp", rate, 1, std::move(s));
}

AudioClipPtr Sine(float hz, int frames, int rate, float amplitude = 0.5f) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[size_t(i)] =
        amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * float(i) / float(rate));
  return std::make_shared<AudioClip>("sine", rate, 1, std::move(s));
}

// Owns a 48 kHz stereo mixer and the channels made by Playing, which stay alive until the test
// ends. Even indexes of the output are the left side and odd ones the right, so frame k starts at
// 2 * k.
struct MixerFixture : ::testing::Test {
  AudioMixer mixer{48000, 2};
  std::vector<float> out;
  const std::vector<float>& Mix(int frames) {
    // Filled with a value that no mix can produce, so samples the mixer failed to write would
    // stand out.
    out.assign(size_t(frames) * 2, 99.0f);
    mixer.Mix(out.data(), frames);
    // The reference is to the shared buffer: the next Mix overwrites it, so a result has to be
    // checked before mixing again.
    return out;
  }
  AudioChannel* Playing(AudioClipPtr clip, float volume = 1, bool loop = false) {
    channels.push_back(std::make_unique<AudioChannel>(&mixer));
    AudioChannel* c = channels.back().get();
    c->setClip(std::move(clip));
    c->setVolume(volume);
    c->setLoop(loop);
    // Play comes last because it has no effect on a channel without a clip.
    c->Play();
    return c;
  }
  std::vector<std::unique_ptr<AudioChannel>> channels;
};

using AudioMixerTest = MixerFixture;

TEST_F(AudioMixerTest, VolumeScalesAndChannelsSum) {
  Playing(Constant(0.8f, 1000), 0.5f);
  for (float s : Mix(100)) EXPECT_NEAR(s, 0.4f, kLsb);
  Playing(Constant(0.2f, 1000), 1.0f);
  AudioChannel* muted = Playing(Constant(0.3f, 1000), 1.0f);
  muted->setMute(true);
  AudioChannel* stopped = Playing(Constant(0.3f, 1000), 1.0f);
  stopped->Stop();
  for (float s : Mix(100)) EXPECT_NEAR(s, 0.6f, kLsb);
  EXPECT_TRUE(muted->isPlaying());
}

// The three clips add up to 0.7 + 0.7 - 0.1 = 1.3, which has to come out as 1.
TEST_F(AudioMixerTest, SumIsClampedToFullScale) {
  Playing(Constant(0.7f, 1000));
  Playing(Constant(0.7f, 1000));
  Playing(Constant(-0.1f, 1000, 48000, 2));
  for (int i = 0; i < 10; i += 2) {
    EXPECT_EQ(Mix(5)[size_t(i)], 1.0f);
  }
  mixer.Mix(nullptr, 10);  // nothing to write into: nothing happens
}

TEST_F(AudioMixerTest, VolumeChangeRampsAcrossTheBlock) {
  AudioChannel* c = Playing(Constant(1.0f, 10000));
  Mix(100);
  c->setVolume(0.0f);
  const auto& s = Mix(100);
  EXPECT_NEAR(s[0], 1.0f, 0.011f);
  // The gain falls from 1 to 0 over the 100 frames of the block, by 0.01 each, so it is at half by
  // frame 50.
  EXPECT_NEAR(s[100], 0.5f, 0.011f);  // frame 50, left
  EXPECT_NEAR(s[198], 0.0f, 0.011f);
  for (size_t i = 2; i < s.size(); i += 2) EXPECT_LE(s[i], s[i - 2]);
  for (float v : Mix(100)) EXPECT_EQ(v, 0.0f);
}

TEST_F(AudioMixerTest, ClipEndsAtItsLengthAndRewinds) {
  AudioChannel* c = Playing(Ramp(100));
  const auto& s = Mix(150);
  EXPECT_NEAR(s[2 * 99], 0.99f, kLsb);
  for (size_t i = 200; i < s.size(); ++i) EXPECT_EQ(s[i], 0.0f) << i;
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->time(), 0.0f);
  EXPECT_TRUE(c->clip());
}

TEST_F(AudioMixerTest, PausedChannelIsSilentAndResumesWhereItStopped) {
  AudioChannel* c = Playing(Ramp(1000));
  Mix(100);
  c->Pause();
  EXPECT_FALSE(c->isPlaying());
  EXPECT_TRUE(c->isPaused());
  Mix(240);  // the release
  for (float v : Mix(300)) EXPECT_EQ(v, 0.0f);
  // The release sounds on after the pause without moving the position, which stays at the 100
  // frames mixed before it.
  EXPECT_EQ(c->timeSamples(), 100);
  c->UnPause();
  EXPECT_TRUE(c->isPlaying());
  // It continues at frame 100, rising from silence over the block.
  const auto& s = Mix(100);
  // For k = 50 the clip's value is 150 / 1000 = 0.15 and the rise is half done, so 0.075 is
  // expected.
  for (int k : {10, 50, 99})
    EXPECT_NEAR(s[size_t(2 * k)], float(100 + k) / 1000 * float(k) / 100, 1e-5f) << k;
  // Un-pausing a channel that is not paused does not start it.
  c->Stop();
  c->UnPause();
  EXPECT_FALSE(c->isPlaying());
}

TEST_F(AudioMixerTest, SoundCutOffIsReleasedOverAFewMilliseconds) {
  AudioChannel* c = Playing(Constant(1.0f, 48000));
  Mix(100);
  c->Stop();
  EXPECT_FALSE(c->isPlaying());
  const auto& s = Mix(480);
  EXPECT_NEAR(s[0], 1.0f, 0.01f);
  // The release lasts 240 frames, 5 ms at 48 kHz, so frame 120 is at half level; from index 480 on
  // there is silence.
  EXPECT_NEAR(s[2 * 120], 0.5f, 0.01f);
  for (size_t i = 2; i < 480; i += 2) EXPECT_LT(s[i], s[i - 2]);
  for (size_t i = 480; i < s.size(); ++i) EXPECT_EQ(s[i], 0.0f);
  // Another clip started at once sounds over the release of the one it replaced.
  Mix(100);
  c->setClip(Constant(0.5f, 48000));
  c->Play();
  Mix(100);
  c->setClip(Constant(0.25f, 48000));
  c->Play();
  // The old clip's release starts at 0.5 and the new clip enters at its full 0.25 at once. Unlike
  // UnPause, Play from the start has no rise.
  EXPECT_NEAR(Mix(1)[0], 0.75f, 0.01f);
}

TEST_F(AudioMixerTest, OtherRatesAreResampledAndKeepTheirDuration) {
  AudioChannel* c = Playing(Ramp(2400, 24000));  // 0.1 s
  const auto& s = Mix(4800 - 2);
  EXPECT_FLOAT_EQ(s[0], 0.0f);
  EXPECT_NEAR(s[2], 0.5f / 2400, kLsb);  // halfway between the first two clip frames
  EXPECT_NEAR(s[2 * 1000], 500.0f / 2400, kLsb);
  EXPECT_TRUE(c->isPlaying());
  EXPECT_NEAR(c->time(), 0.1f, 0.0001f);
  Mix(2);
  EXPECT_FALSE(c->isPlaying());
}

TEST_F(AudioMixerTest, ChannelsAreMappedToTheOutput) {
  Playing(Constant(0.25f, 100));  // mono to both sides
  std::vector<float> lr = {0.1f, -0.2f, 0.1f, -0.2f};
  Playing(std::make_shared<AudioClip>("lr", 48000, 2, lr));
  const auto& s = Mix(2);
  EXPECT_NEAR(s[0], 0.35f, kLsb);
  EXPECT_NEAR(s[1], 0.05f, kLsb);

  AudioMixer mono(48000, 1);
  AudioChannel c(&mono);
  c.setClip(std::make_shared<AudioClip>("lr", 48000, 2, std::vector<float>{0.4f, 0.2f}));
  c.Play();
  float m = 9;
  mono.Mix(&m, 1);
  EXPECT_NEAR(m, 0.3f, kLsb);
}

// The mix from 16-bit clips against one made here from the float values they were made from:
// a clip at the output's rate in stereo and a mono one at another rate (read between its
// frames), looping, at two volumes. Rounding the values to 16 bits moves the sum by at most
// one step of 16-bit output.
TEST_F(AudioMixerTest, MixOfSixteenBitClipsIsTheFloatMixWithinOneStep) {
  struct Source {
    int rate, channels;
    float volume;
    std::vector<float> values;
  };
  Source sources[] = {{48000, 2, 0.9f, {}}, {44100, 1, 0.6f, {}}};
  for (Source& src : sources) {
    const int frames = src.rate / 10;
    for (int i = 0; i < frames * src.channels; ++i)
      src.values.push_back(0.45f * std::sin(0.0123f * float(i) * float(src.rate / 1000)) +
                           0.04f * std::cos(float(i)));
    Playing(std::make_shared<AudioClip>("s", src.rate, src.channels, src.values), src.volume, true);
  }
  std::vector<float> mix;
  for (int block = 0; block < 12; ++block) {
    const auto& m = Mix(1000);
    mix.insert(mix.end(), m.begin(), m.end());
  }
  for (size_t f = 0; f < mix.size() / 2; ++f) {
    for (int side = 0; side < 2; ++side) {
      double expected = 0;
      for (const Source& src : sources) {
        const size_t length = src.values.size() / size_t(src.channels);
        const double pos = std::fmod(double(f) * src.rate / 48000, double(length));
        const size_t i = size_t(pos), j = (i + 1) % length;
        const int c = src.channels == 1 ? 0 : side;
        const double a = src.values[i * size_t(src.channels) + size_t(c)];
        const double b = src.values[j * size_t(src.channels) + size_t(c)];
        expected += src.volume * (a + (b - a) * (pos - double(i)));
      }
      ASSERT_NEAR(mix[2 * f + size_t(side)], expected, kLsb) << "frame " << f;
    }
  }
}

// The largest step between neighbouring samples of the left channel.
float LargestStep(const std::vector<float>& s) {
  float largest = 0;
  for (size_t i = 2; i < s.size(); i += 2) largest = std::max(largest, std::fabs(s[i] - s[i - 2]));
  return largest;
}

TEST_F(AudioMixerTest, LoopingClipWrapsWithoutAClick) {
  // Ten whole periods of 1 kHz, at the output's rate and at another one.
  for (int rate : {48000, 44100}) {
    SCOPED_TRACE(rate);
    // A hundredth of a second holds ten whole periods, 480 or 441 frames, so the clip's end meets
    // its start and a jump at the seam can only come from the wrapping.
    AudioChannel* c = Playing(Sine(1000, rate / 100, rate), 1.0f, true);
    // Five rounds and 17 frames more, so the seam is crossed five times and the block does not end
    // on it.
    const auto& s = Mix(48000 / 100 * 5 + 17);
    // A sine of amplitude 0.5 moves at most 0.5 * 2 pi * 1000 / 48000 per output frame.
    EXPECT_LE(LargestStep(s), 0.5f * 2 * std::numbers::pi_v<float> / 48 * 1.01f);
    // The lower bound rules out silence, which would pass the check above without showing
    // anything.
    EXPECT_GT(LargestStep(s), 0.05f);
    EXPECT_TRUE(c->isPlaying());
    c->Stop();
    // Lets the release die away, so that it does not add to the steps measured for the next rate.
    Mix(480);
  }
}

TEST_F(AudioMixerTest, ChannelAndMixerMayGoInEitherOrder) {
  auto c = std::make_unique<AudioChannel>(&mixer);
  EXPECT_EQ(mixer.channelCount(), 1);
  c.reset();
  EXPECT_EQ(mixer.channelCount(), 0);
  auto early = std::make_unique<AudioMixer>();
  AudioChannel orphan(early.get());
  // The mixer goes first here: the channel has to forget it, and must still accept a clip and play
  // without one.
  early.reset();
  EXPECT_EQ(orphan.mixer(), nullptr);
  orphan.setClip(Constant(1, 10));
  orphan.Play();
  EXPECT_TRUE(orphan.isPlaying());
}

TEST(AudioChannelTest, VolumeIsClampedAndPlayNeedsAClip) {
  AudioChannel c;
  // Pairs of the value set and the value kept; NaN counts as silence.
  const std::pair<float, float> volumes[] = {{-1, 0}, {0.3f, 0.3f}, {2, 1}, {NAN, 0}};
  for (auto [in, kept] : volumes) {
    c.setVolume(in);
    EXPECT_EQ(c.volume(), kept) << in;
  }
  c.Play();
  EXPECT_FALSE(c.isPlaying());
  c.setClip(Constant(1, 4800));
  c.setTime(0.05f);
  EXPECT_EQ(c.timeSamples(), 2400);
  c.setTime(5);
  // The clip lasts 0.1 s, so a time of 5 s is held at its last frame, 4799.
  EXPECT_EQ(c.timeSamples(), 4799);
}

TEST(HeadlessAudioTest, FrameClockDrivesPlayback) {
  HeadlessAudio audio(48000, 2);
  EXPECT_EQ(AudioSystem::current(), &audio);
  auto c = audio.CreateChannel();
  c->setClip(Constant(0.5f, 24000));  // half a second
  c->Play();
  // 24 steps of 960 frames make 23040, short of the clip's 24000; the 25th step below completes
  // them.
  for (int frame = 0; frame < 24; ++frame) audio.Advance(0.02f);
  EXPECT_TRUE(c->isPlaying());
  ASSERT_EQ(audio.lastMix().size(), 960u * 2);
  EXPECT_FLOAT_EQ(audio.lastMix()[0], 0.5f);
  audio.Advance(0.02f);
  EXPECT_FALSE(c->isPlaying());
  // Fractions of a frame carry over: sixty frames of 1/60 s are exactly one second.
  int64_t before = audio.framesMixed();
  for (int frame = 0; frame < 60; ++frame) audio.Advance(1.0f / 60);
  EXPECT_NEAR(double(audio.framesMixed() - before), 48000, 1);
  audio.Advance(0);
  EXPECT_TRUE(audio.lastMix().empty());
}

TEST(HeadlessAudioTest, DeviceQueueIsToppedUpToEightyMilliseconds) {
  HeadlessAudio audio(48000, 2);
  // Pairs of frames queued and frames to add. The target is 0.08 * 48000 = 3840; a queue beyond it
  // gets nothing, and a negative count is treated as empty.
  const std::pair<int, int> cases[] = {{0, 3840}, {1920, 1920}, {3840, 0}, {9000, 0}, {-5, 3840}};
  for (auto [queued, toQueue] : cases) EXPECT_EQ(audio.FramesToQueue(queued), toQueue) << queued;
  // A device draining 60 frames a second, topped up once a frame, stays 40 to 80 ms ahead.
  int queued = 0;
  for (int frame = 0; frame < 120; ++frame) {
    queued += audio.FramesToQueue(queued);
    // One sixtieth of a second at 48 kHz is 800 frames, taken after the top-up, so the bounds
    // below are checked at the queue's lowest point in the frame.
    queued -= 800;
    EXPECT_GE(queued, int(AudioSystem::kQueueLowSeconds * 48000));
    EXPECT_LE(queued, 3840);
  }
}

TEST(HeadlessAudioTest, CurrentIsTheNewestLiveSystemWhateverOrderTheyEndIn) {
  auto first = std::make_unique<HeadlessAudio>();
  auto second = std::make_unique<HeadlessAudio>();
  EXPECT_EQ(AudioSystem::current(), second.get());
  // Ending the older system must not disturb the newer one, which stays current until it ends
  // itself.
  first.reset();
  EXPECT_EQ(AudioSystem::current(), second.get());
  second.reset();
  EXPECT_EQ(AudioSystem::current(), nullptr);
}

}  // namespace
}  // namespace tl
