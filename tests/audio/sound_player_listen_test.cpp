// Renders a short scene of music, voices and an effect through the player and the headless
// mixer, checks it for clipping and clicks, and writes it to listen_check.wav in the build
// folder so it can be heard or inspected (sox listen_check.wav -n stat).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <numbers>

#include "audio/sound_player.h"
#include "platform/headless/headless_audio.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/paths.h"

namespace tl {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Tones with a raised-cosine attack and release, as recorded sounds have.
AudioClipPtr Tone(int rate, float seconds, std::vector<float> hz, float amplitude, float edge) {
  const int channels = int(hz.size());
  const int frames = int(float(rate) * seconds);
  std::vector<float> s(size_t(frames * channels));
  for (int i = 0; i < frames; ++i) {
    float t = float(i) / float(rate);
    float envelope = 1;
    if (edge > 0) {
      float from = std::min(t, seconds - t) / edge;
      if (from < 1) envelope = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * from);
    }
    for (int c = 0; c < channels; ++c)
      s[size_t(i * channels + c)] = amplitude * envelope * std::sin(kTwoPi * hz[size_t(c)] * t);
  }
  return std::make_shared<AudioClip>("tone", rate, channels, std::move(s));
}

void WriteFloatWav(const std::string& path, const std::vector<float>& samples, int rate,
                   int channels) {
  auto put32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
  auto put16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
  uint32_t bytes = uint32_t(samples.size() * 4);
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  put32(o, 36 + bytes);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 3);
  put16(o, uint16_t(channels));
  put32(o, uint32_t(rate));
  put32(o, uint32_t(rate * channels * 4));
  put16(o, uint16_t(channels * 4));
  put16(o, 32);
  o.write("data", 4);
  put32(o, bytes);
  o.write(reinterpret_cast<const char*>(samples.data()), long(bytes));
}

TEST(SoundPlayerListenTest, MixedSceneHasNoClippingAndNoClicks) {
  Time::Reset();
  HeadlessAudio audio(48000, 2);
  Scene scene;
  Node* controller = scene.CreateRoot("Controller");
  for (int i = 0; i < 4; ++i) controller->AddBehaviour<AudioSource>();
  SoundPlayer player(controller);
  player.SetMusicVolume(0.6f);

  // Music resampled from 22.05 kHz and looped (110 whole periods), a stereo voice, an effect
  // resampled from 44.1 kHz.
  AudioClipPtr music = Tone(22050, 0.5f, {220}, 0.4f, 0);
  AudioClipPtr voice = Tone(48000, 0.6f, {440, 550}, 0.3f, 0.01f);
  AudioClipPtr click = Tone(44100, 0.1f, {1000}, 0.2f, 0.005f);
  const std::pair<float, std::function<void()>> script[] = {
      {0.0f, [&] { player.PlayMusic(music, true, false, 0.5f); }},
      {0.6f, [&] { player.PlayVoice(voice); }},
      {1.0f, [&] { player.PlaySound(click); }},
      {1.3f, [&] { player.PlayVoice(voice); }},
      {1.52f, [&] { player.StopVoices(0); }},  // cut off mid-word
      {1.6f, [&] { player.Pause(music, 0.3f); }},
      {2.1f, [&] { player.Resume(music, 0.3f); }},
      {2.6f, [&] { player.StopMusic(0.5f); }},
  };
  audio.StartRecording(3.5f);
  size_t next = 0;
  const float dt = 1.0f / 60;
  for (int frame = 0; frame < 200; ++frame) {
    float now = float(frame) * dt;
    while (next < std::size(script) && script[next].first <= now + dt / 2) script[next++].second();
    Time::Advance(dt);
    player.Advance();
    audio.Advance(dt);
  }
  const std::vector<float>& mix = audio.recorded();
  WriteFloatWav(test::BinaryDir() + "/listen_check.wav", mix, 48000, 2);

  float peak = 0, largestStep = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    peak = std::max(peak, std::fabs(mix[i]));
    if (i >= 2) largestStep = std::max(largestStep, std::fabs(mix[i] - mix[i - 2]));
  }
  EXPECT_GT(peak, 0.3f);
  EXPECT_LT(peak, 0.95f);
  // The steepest the tones themselves get, all at once: music 0.24 at 220 Hz, voice 0.3 at
  // 550 Hz, effect 0.2 at 1 kHz, per sample of 48 kHz. A cut or a volume step would exceed it.
  const float steepest = kTwoPi * (0.24f * 220 + 0.3f * 550 + 0.2f * 1000) / 48000;
  EXPECT_LT(largestStep, steepest * 1.1f);
  // Everything has ended: the last tenth of a second is silent.
  for (size_t i = mix.size() - 9600; i < mix.size(); ++i) ASSERT_EQ(mix[i], 0.0f) << i;
  Time::Reset();
}

}  // namespace
}  // namespace tl
