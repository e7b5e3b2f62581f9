#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio_channel.h"
#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/audio_stream.h"
#include "platform/resource_store.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

AudioClipPtr SineClip(int rate, int channels, float seconds, float hz) {
  size_t frames = size_t(float(rate) * seconds);
  std::vector<float> s(frames * size_t(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * size_t(channels) + size_t(c)] =
          0.05f * std::sin(6.2831853f * hz * float(i) / float(rate));
  return std::make_shared<AudioClip>("sine", rate, channels, std::move(s));
}

// One second of 48 kHz stereo output from 16 looping channels, mixed in 20 ms blocks as the
// frame loop does: half the clips at the output's rate in stereo, half mono at 44.1 kHz, so
// both the direct and the resampling paths run.
void BM_MixSixteenChannelsOneSecond(benchmark::State& state) {
  constexpr int kRate = 48000, kBlock = kRate / 50;
  AudioMixer mixer(kRate, 2);
  auto stereo = SineClip(48000, 2, 1.3f, 440);
  auto mono = SineClip(44100, 1, 0.7f, 660);
  std::vector<std::unique_ptr<AudioChannel>> channels;
  for (int i = 0; i < 16; ++i) {
    channels.push_back(std::make_unique<AudioChannel>(&mixer));
    channels.back()->setClip(i % 2 ? mono : stereo);
    channels.back()->setLoop(true);
    channels.back()->setVolume(0.5f + 0.03f * float(i));
    channels.back()->Play();
  }
  std::vector<float> out(size_t(kBlock) * 2);
  mixer.Mix(out.data(), kBlock);

  size_t before = test::AllocCounter::Count();
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int block = 0; block < kRate / kBlock; ++block) {
      // A fade moves one channel's volume every frame.
      channels[size_t(block % 16)]->setVolume(float(block % 10) / 10);
      mixer.Mix(out.data(), kBlock);
    }
    benchmark::DoNotOptimize(out.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
  // Each op renders one second of audio, so its time is also the share of real time spent.
  state.counters["realtime_fraction"] = seconds / double(state.iterations());
  state.SetLabel("16 channels, 1 s of 48 kHz stereo");
}
BENCHMARK(BM_MixSixteenChannelsOneSecond)->Unit(benchmark::kMillisecond);

// A spoken glyph name as it loads: 0.6 s of mono 22.05 kHz made again at the mixer's 48 kHz.
void BM_ResampleVoiceClip(benchmark::State& state) {
  std::vector<float> s(size_t(0.6 * 22050));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * float(std::sin(0.37 * double(i)));
  const AudioClip voice("voice", 22050, 1, std::move(s));
  size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    AudioClipPtr up = ResampleClip(voice, 48000);
    benchmark::DoNotOptimize(up->data());
  }
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResampleVoiceClip)->Unit(benchmark::kMillisecond);

std::shared_ptr<const std::vector<uint8_t>> MusicFile() {
  auto bytes = ReadFileBytes(TRACELING_BINARY_DIR "/assets/Audio/Music/exercise.ogg");
  return std::make_shared<const std::vector<uint8_t>>(bytes ? std::move(*bytes)
                                                            : std::vector<uint8_t>{});
}

AudioClipPtr MusicClip(bool streamed) {
  auto file = MusicFile();
  if (!streamed) return DecodeAudioClip(*file, "exercise.ogg");
  std::unique_ptr<AudioStream> stream = OpenAudioStream(*file, nullptr);
  return stream ? std::make_shared<AudioClip>("exercise", file, *stream) : nullptr;
}

// One second of the exercise's music (48 kHz mono Ogg Vorbis, looping) mixed into 48 kHz stereo
// in 20 ms blocks, with two effects over it: decoded whole at load (0) or played from its file
// (1), where each block decodes its share of the file.
void BM_MixMusicOneSecond(benchmark::State& state) {
  constexpr int kRate = 48000, kBlock = kRate / 50;
  AudioClipPtr music = MusicClip(state.range(0) == 1);
  if (!music) {
    state.SkipWithError("no music in the build's assets");
    return;
  }
  AudioMixer mixer(kRate, 2);
  AudioChannel musicChannel(&mixer), effects[2] = {AudioChannel(&mixer), AudioChannel(&mixer)};
  musicChannel.setClip(music);
  musicChannel.setLoop(true);
  musicChannel.setVolume(0.6f);
  musicChannel.Play();
  for (AudioChannel& e : effects) {
    e.setClip(SineClip(48000, 1, 0.3f, 880));
    e.setLoop(true);
    e.Play();
  }
  std::vector<float> out(size_t(kBlock) * 2);
  mixer.Mix(out.data(), kBlock);
  size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    for (int block = 0; block < kRate / kBlock; ++block) mixer.Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
  state.counters["blocks/op"] = kRate / kBlock;
  state.SetLabel(state.range(0) == 1 ? "streamed from its file" : "decoded whole");
}
BENCHMARK(BM_MixMusicOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What loading the music costs a scene: decoding the 16 s whole (0) or opening its stream (1).
void BM_LoadMusicClip(benchmark::State& state) {
  auto file = MusicFile();
  size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    if (state.range(0) == 1) {
      std::unique_ptr<AudioStream> stream = OpenAudioStream(*file, nullptr);
      benchmark::DoNotOptimize(std::make_shared<AudioClip>("exercise", file, *stream));
    } else {
      benchmark::DoNotOptimize(DecodeAudioClip(*file, "exercise.ogg"));
    }
  }
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadMusicClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tl
