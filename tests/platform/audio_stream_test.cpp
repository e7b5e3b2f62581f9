#include <gtest/gtest.h>

#include <functional>

#include "platform/audio_channel.h"
#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/audio_stream.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

using Bytes = std::vector<uint8_t>;

const char* const kFixtures[] = {"tone_22k_mono.ogg", "tone_44k_stereo.wav"};

Bytes Fixture(const std::string& name) {
  auto bytes = ReadFileBytes(test::TestDataDir() + "/audio/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes ? *bytes : Bytes{};
}

AudioClipPtr Streamed(Bytes bytes) {
  auto file = std::make_shared<const Bytes>(std::move(bytes));
  std::unique_ptr<AudioStream> stream = OpenAudioStream(*file, nullptr);
  if (!stream) return nullptr;
  return std::make_shared<AudioClip>("streamed", file, *stream);
}

// One channel on its own mixer at the clip's rate, so the clip plays frame for frame.
struct Player {
  explicit Player(const AudioClipPtr& clip) : mixer(clip->frequency(), 2), channel(&mixer) {
    channel.setClip(clip);
  }
  // The next frames of the mix, appended to out.
  void Mix(int frames, std::vector<float>& out) {
    block.resize(size_t(frames) * 2);
    mixer.Mix(block.data(), frames);
    out.insert(out.end(), block.begin(), block.end());
  }
  AudioMixer mixer;
  AudioChannel channel;
  std::vector<float> block;
};

// The streamed clip and the same file decoded whole, put through the same steps; the mixes and
// the channels' states must match sample for sample.
void ExpectAlike(const Bytes& file,
                 const std::function<void(Player&, std::vector<float>&)>& steps) {
  AudioClipPtr streamed = Streamed(file);
  AudioClipPtr decoded = DecodeAudioClip(file, "decoded");
  ASSERT_TRUE(streamed && decoded);
  ASSERT_TRUE(streamed->streamed());
  EXPECT_EQ(streamed->frequency(), decoded->frequency());
  EXPECT_EQ(streamed->channels(), decoded->channels());
  Player fromStream(streamed), fromSamples(decoded);
  std::vector<float> a, b;
  steps(fromStream, a);
  steps(fromSamples, b);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "sample " << i;
  EXPECT_EQ(fromStream.channel.isPlaying(), fromSamples.channel.isPlaying());
  EXPECT_EQ(fromStream.channel.timeSamples(), fromSamples.channel.timeSamples());
}

TEST(AudioStreamTest, ALoopedStreamJoinsAsTheWholeClipLooped) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    const Bytes file = Fixture(name);
    AudioClipPtr decoded = DecodeAudioClip(file, name);
    ASSERT_TRUE(decoded);
    const int length = decoded->samples();
    ExpectAlike(file, [&](Player& p, std::vector<float>& out) {
      p.channel.setLoop(true);
      p.channel.setVolume(0.8f);
      p.channel.Play();
      // Blocks of an odd size, so the loop point falls inside blocks, and a block of exactly
      // the clip's length that ends on it.
      p.Mix(length, out);
      for (int i = 0; i < 3 * length / 997; ++i) p.Mix(997, out);
      EXPECT_TRUE(p.channel.isPlaying());
    });
  }
}

TEST(AudioStreamTest, CutsResumesSeeksAndEndsAsTheDecodedClip) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    ExpectAlike(Fixture(name), [](Player& p, std::vector<float>& out) {
      p.channel.Play();
      p.Mix(300, out);
      p.channel.Pause();  // released over a few ms, then silent
      p.Mix(400, out);
      p.channel.UnPause();
      p.Mix(200, out);
      p.channel.setVolume(0.5f);  // a ramp across the block
      p.channel.setTime(0);       // a stream seeks to whole frames only: back to the start
      p.Mix(150, out);
      p.channel.setClip(p.channel.clip());  // another clip: the old one is released
      p.channel.Play();
      p.channel.setMute(true);
      p.Mix(250, out);  // moves on in silence
      p.channel.setMute(false);
      p.Mix(20000, out);  // to its end
      EXPECT_FALSE(p.channel.isPlaying());
    });
  }
}

// What the stream gives after a rewind is what it gave from its opening, whether it is read in
// blocks or looked ahead in.
TEST(AudioStreamTest, ReadingAgainGivesTheSameFramesAndLooksAheadWithoutTaking) {
  const Bytes file = Fixture("tone_22k_mono.ogg");
  std::unique_ptr<AudioStream> s = OpenAudioStream(file, nullptr);
  ASSERT_TRUE(s);
  auto readAll = [&](int block) {
    std::vector<int16_t> all;
    for (;;) {
      std::span<const int16_t> ahead = s->Peek(block / 2 + 1);
      std::vector<int16_t> peeked(ahead.begin(), ahead.end());
      std::span<const int16_t> got = s->Next(block);
      if (got.empty()) break;
      EXPECT_TRUE(std::equal(
          peeked.begin(), peeked.begin() + long(std::min(peeked.size(), got.size())), got.begin()));
      all.insert(all.end(), got.begin(), got.end());
    }
    return all;
  };
  const std::vector<int16_t> first = readAll(AudioStream::kBlockFrames);
  s->Rewind();
  EXPECT_EQ(readAll(333), first);
  EXPECT_EQ(s->failure(), nullptr);
  EXPECT_NEAR(double(first.size()), double(s->frames()), 1.0);
}

}  // namespace
}  // namespace tl
