#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio_clip.h"

namespace tl {
namespace {

AudioClip Sine(float hz, int rate, float seconds, int channels = 1) {
  std::vector<float> s;
  const int n = int(seconds * float(rate));
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      s.push_back(0.5f * float(std::sin(2 * M_PI * hz * i / rate)) * (c == 0 ? 1.0f : -1.0f));
  return AudioClip("sine", rate, channels, std::move(s));
}

// Level of one frequency in the clip's first channel (Goertzel), away from the ends, in dB
// relative to a full-scale sine.
double LevelDb(const AudioClip& clip, double hz) {
  const int rate = clip.frequency(), skip = rate / 20, n = clip.samples() - 2 * skip;
  const double w = 2 * M_PI * hz / rate;
  double s1 = 0, s2 = 0;
  for (int i = 0; i < n; ++i) {
    // A Hann window keeps the tone's own energy from leaking into the frequency asked about.
    const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1));
    const double s0 = hann * clip.Sample(skip + i, 0) + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  return 20 * std::log10(std::sqrt(power) / (n / 4.0) + 1e-12);
}

TEST(ResampleClipTest, UpKeepsTheToneAndLeavesNoImageOfTheOldRate) {
  const AudioClip voice = Sine(3000, 22050, 0.5f, 2);
  AudioClipPtr up = ResampleClip(voice, 48000);
  EXPECT_EQ(up->frequency(), 48000);
  EXPECT_EQ(up->channels(), 2);
  EXPECT_EQ(up->name(), "sine");
  EXPECT_NEAR(up->length(), voice.length(), 1.0f / 22050);
  EXPECT_NEAR(LevelDb(*up, 3000), 20 * std::log10(0.5), 0.1);
  // Sample-and-interpolate playback mirrors a 3 kHz tone at 22.05 kHz to 19.05 kHz.
  EXPECT_LT(LevelDb(*up, 22050 - 3000), -80);
  // The second channel is the first's negative, kept apart.
  for (int i = 100; i < 200; ++i) EXPECT_NEAR(up->Sample(i, 1), -up->Sample(i, 0), 1e-5f);
}

TEST(ResampleClipTest, DownRemovesWhatTheNewRateCannotHoldAndKeepsWhatItCan) {
  AudioClipPtr high = ResampleClip(Sine(15000, 48000, 0.5f), 22050);
  // 15 kHz is above the new Nyquist frequency: it would fold to 7.05 kHz.
  EXPECT_LT(LevelDb(*high, 22050 - 15000), -70);
  AudioClipPtr low = ResampleClip(Sine(1000, 48000, 0.5f), 22050);
  EXPECT_NEAR(LevelDb(*low, 1000), 20 * std::log10(0.5), 0.1);
}

TEST(ResampleClipTest, ConstantStaysConstantToTheEndsAndTheSameRateIsACopy) {
  AudioClip dc("dc", 22050, 1, std::vector<float>(2000, 0.25f));
  AudioClipPtr up = ResampleClip(dc, 44100);
  EXPECT_EQ(up->samples(), 4000);
  for (int i = 0; i < up->samples(); ++i) EXPECT_NEAR(up->Sample(i, 0), 0.25f, 1e-3f) << i;
  AudioClipPtr same = ResampleClip(dc, 22050);
  EXPECT_EQ(same->samples(), 2000);
  EXPECT_EQ(same->Sample(1999, 0), 0.25f);
  AudioClip empty("empty", 22050, 1, std::vector<int16_t>{});
  EXPECT_EQ(ResampleClip(empty, 48000)->samples(), 0);
}

}  // namespace
}  // namespace tl
