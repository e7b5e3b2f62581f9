/*
 * Checks that WAV and Ogg Vorbis bytes decode to the right samples, that damaged ones give no
 * clip, and that the loader finds, shares, streams and reports clips by path. The WAV input is
 * mostly built in memory by the Put helpers and MakeWav, so a test can choose the format and then
 * patch or cut single bytes; the Ogg input comes from a fixture file. The loader tests write such
 * files into a temporary assets folder and install a headless platform on it, because clip paths
 * are resolved against the installed platform's folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio.h"
#include "platform/audio_clip.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

using Bytes = std::vector<uint8_t>;

// RIFF numbers are stored low byte first, whatever the host's order. Bits above the lowest 16 are
// dropped.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Low half first: 0x11223344 is written as 44 33 22 11.
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void PutTag(Bytes& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// Describes the encoding MakeWav writes. The bit depth has to be a whole number of bytes, since
// sizes are worked out as bits / 8.
struct WavFormat {
  unsigned tag;  // 1 PCM, 3 float
  int bits;
  int channels;
  bool extensible = false;
};

// Writes one sample, nominally from -1 to 1, in the given encoding. Float formats keep the value's
// bit pattern, so NaN and infinity pass through unchanged; integer formats scale, round and clamp.
void PutSample(Bytes& b, const WavFormat& f, double v) {
  if (f.tag == 3 && f.bits == 32) {
    float x = float(v);
    uint32_t u;
    std::memcpy(&u, &x, 4);
    Put32(b, u);
  } else if (f.tag == 3) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    Put32(b, uint32_t(u));
    Put32(b, uint32_t(u >> 32));
  } else if (f.bits == 8) {
    // 8-bit WAV samples are unsigned with silence at 128: -1 becomes 0, 0.25 becomes 160, and 1
    // would be 256 and is clamped to 255.
    b.push_back(uint8_t(std::lround(std::clamp(v * 128 + 128, 0.0, 255.0))));
  } else {
    double scale = std::ldexp(1.0, f.bits - 1);
    // The positive side has one step less than the negative: at 16 bits 0.25 gives 8192 and -1
    // gives -32768, but 1 is held at 32767 instead of wrapping round.
    int64_t i = std::clamp<int64_t>(std::llround(v * scale), -int64_t(scale), int64_t(scale) - 1);
    // Low byte first, for as many bytes as the format has; 24 bits write three and drop the sign
    // extension above them.
    for (int k = 0; k < f.bits / 8; ++k) b.push_back(uint8_t(uint64_t(i) >> (8 * k)));
  }
}

// A WAV file with the given frames (one value per channel each), optionally with an odd-sized
// chunk before the format that a reader has to skip with its pad byte.
Bytes MakeWav(const WavFormat& f, const std::vector<double>& samples, int rate = 8000,
              bool extraChunk = false) {
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (extraChunk) {
    PutTag(b, "LIST");
    // The size counts the three letters only. The zero after them is the pad byte that brings the
    // next chunk to an even offset.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  PutTag(b, "fmt ");
  Put32(b, f.extensible ? 40 : 16);
  // 0xFFFE marks the extensible layout, where the real tag moves into the sub-format further down.
  Put16(b, f.extensible ? 0xFFFE : f.tag);
  Put16(b, uint32_t(f.channels));
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * f.channels * f.bits / 8));
  // The block size, the bytes of one frame over all channels: 4 for 16-bit stereo.
  Put16(b, uint32_t(f.channels * f.bits / 8));
  Put16(b, uint32_t(f.bits));
  if (f.extensible) {
    // The extension's length: 2 bytes of valid bits, 4 of speaker mask and 16 of GUID. With the 16
    // plain bytes and this field itself that makes the 40 declared above.
    Put16(b, 22);
    Put16(b, uint32_t(f.bits));
    Put32(b, 0);
    Put16(b, f.tag);  // first two bytes of the sub-format GUID
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  PutTag(b, "data");
  Put32(b, uint32_t(samples.size() * size_t(f.bits / 8)));
  for (double v : samples) PutSample(b, f, v);
  // The RIFF size leaves out its own tag and size field. Two 16-bit mono samples make a 48-byte
  // file and a size of 40.
  uint32_t riff = uint32_t(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

TEST(AudioDecoderTest, WavVariantsDecodeToTheSameFloats) {
  // Each value is exact even at 8 bits, and six samples divide evenly into frames of one, two or
  // three channels.
  const std::vector<double> samples = {-1.0, -0.5, 0.0, 0.25, 0.5, 0.75};
  const WavFormat formats[] = {
      {1, 8, 1},  {1, 16, 1}, {1, 24, 2},       {1, 32, 3},
      {3, 32, 2}, {3, 64, 1}, {1, 16, 2, true}, {3, 32, 1, true},
  };
  for (const WavFormat& f : formats) {
    SCOPED_TRACE(::testing::Message()
                 << "tag " << f.tag << ", " << f.bits << " bits, " << f.channels << " channels"
                 << (f.extensible ? ", extensible" : ""));
    std::string error;
    AudioClipPtr clip = DecodeWav(MakeWav(f, samples, 11025, true), "clip", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "clip");
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_EQ(clip->channels(), f.channels);
    EXPECT_EQ(clip->samples(), int(samples.size()) / f.channels);
    EXPECT_NEAR(clip->length(), float(clip->samples()) / 11025.0f, 1e-7f);
    // Clips hold 16-bit samples: finer formats round to the nearest one.
    float tolerance = 1.0f / float(1 << (std::min(f.tag == 3 ? 16 : f.bits, 16) - 1)) + 1e-6f;
    // Samples are interleaved: with three channels, sample 5 is channel 2 of frame 1.
    for (size_t i = 0; i < samples.size(); ++i)
      EXPECT_NEAR(clip->Sample(int(i) / f.channels, int(i) % f.channels), samples[i], tolerance)
          << "sample " << i;
  }
}

TEST(AudioDecoderTest, FloatWavWithNanOrInfinityGivesSilenceThere) {
  // The two bad values sit between good ones, so the checks show that they are silenced in place
  // without shifting or spoiling their neighbours.
  Bytes wav = MakeWav({3, 32, 1}, {0.5, std::nan(""), INFINITY, -0.5});
  AudioClipPtr clip = DecodeWav(wav, "x", nullptr);
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.5f);
  EXPECT_EQ(clip->Sample(1, 0), 0.0f);
  EXPECT_EQ(clip->Sample(2, 0), 0.0f);
  EXPECT_FLOAT_EQ(clip->Sample(3, 0), -0.5f);
}

TEST(AudioDecoderTest, MalformedWavGivesNoneWithAReason) {
  const Bytes good = MakeWav({1, 16, 2}, {0.1, 0.2, 0.3, 0.4});
  // Overwrites bytes in a copy and keeps the length. The good file is 52 bytes: 44 of headers and
  // two 4-byte frames.
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
    return b;
  };
  // Offsets into the plain 16-byte format chunk: 20 tag, 22 channels, 24 rate, 32 block
  // align, 34 bits, 36 "data", 40 data size.
  const struct {
    const char* name;
    Bytes bytes;
    // A fragment that the error text has to contain, not the whole message.
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a RIFF WAVE"},
      {"not a wave", patched(8, {'A', 'V', 'I', ' '}), "not a RIFF WAVE"},
      {"header only", Bytes(good.begin(), good.begin() + 12), "no format chunk"},
      {"ADPCM", patched(20, {2, 0}), "neither PCM nor float"},
      {"no channels", patched(22, {0, 0}), "channel count"},
      {"rate zero", patched(24, {0, 0, 0, 0}), "sample rate"},
      {"12 bits", patched(34, {12, 0}), "bits per sample"},
      {"block align", patched(32, {3, 0}), "block size"},
      {"data size beyond the file", patched(40, {0, 1, 0, 0}), "truncated"},
      {"format size beyond the file", patched(16, {0xFF, 0xFF, 0, 0}), "truncated"},
      {"no data chunk", patched(36, {'j', 'u', 'n', 'k'}), "chunk"},
      {"empty data", patched(40, {2, 0, 0, 0}), "no samples"},
  };
  // Some cases depend on the good file's numbers: a block size of 3 contradicts 2 channels of 2
  // bytes, a data size of 256 exceeds the 8 bytes present, and a data size of 2 is less than one
  // 4-byte frame.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes, "x", &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Data before its format cannot be read.
  Bytes swapped;
  PutTag(swapped, "RIFF");
  Put32(swapped, 0);
  PutTag(swapped, "WAVE");
  // Bytes 36 to the end are the data chunk and 12 to 35 the format chunk, so both are intact and
  // only their order is wrong.
  swapped.insert(swapped.end(), good.begin() + 36, good.end());
  swapped.insert(swapped.end(), good.begin() + 12, good.begin() + 36);
  std::string error;
  EXPECT_FALSE(DecodeWav(swapped, "x", &error));
  EXPECT_NE(error.find("before the format"), std::string::npos) << error;
}

TEST(AudioDecoderTest, EveryTruncationOfAWavIsRejected) {
  const Bytes good = MakeWav({1, 24, 2}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, 8000, true);
  // The whole file must decode first; otherwise the refusals below would prove nothing about the
  // cuts. The cuts run from 0 to 73 of its 74 bytes and pass through the skipped chunk, the format
  // and the samples.
  ASSERT_TRUE(DecodeWav(good, "x", nullptr));
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(DecodeWav(std::span(good.data(), n), "x", nullptr)) << n << " bytes";
}

TEST(AudioDecoderTest, OggFixtureDecodesToItsTone) {
  auto bytes = ReadFileBytes(test::TestDataDir() + "/audio/tone_22k_mono.ogg");
  ASSERT_TRUE(bytes);
  std::string error;
  AudioClipPtr clip = DecodeVorbis(*bytes, "tone", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
  // A 440 Hz sine at half scale: its peak and its number of zero crossings.
  float peak = 0;
  int crossings = 0;
  for (int i = 0; i < clip->samples(); ++i) {
    peak = std::max(peak, std::fabs(clip->Sample(i, 0)));
    // Counts changes of sign, with zero taken as positive. The first sample has no predecessor to
    // compare with.
    if (i > 0 && (clip->Sample(i - 1, 0) < 0) != (clip->Sample(i, 0) < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5f, 0.05f);
  // 440 Hz over 0.25 s is 110 cycles with two crossings each. The margins leave room for a lossy
  // codec.
  EXPECT_NEAR(crossings, 220, 4);
}

TEST(AudioDecoderTest, DamagedOggGivesNone) {
  auto bytes = ReadFileBytes(test::TestDataDir() + "/audio/tone_22k_mono.ogg");
  ASSERT_TRUE(bytes);
  Bytes garbled = *bytes;
  // The stream's opening bytes stay intact, so it still looks like Ogg and the damage is met
  // further in.
  for (size_t i = 40; i < garbled.size(); i += 7) garbled[i] ^= 0x5A;
  // The comment header: "\x03vorbis", the vendor's length and text, the comment count.
  const uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  size_t comments =
      size_t(std::search(bytes->begin(), bytes->end(), tag, tag + 7) - bytes->begin());
  // If the header were not found, the offsets below would point past the end of the file.
  ASSERT_LT(comments, bytes->size());
  uint32_t vendor;
  // Counted from the tag: the vendor length is at 7, its text at 11, the comment count at 11 +
  // vendor and the first comment's length at 15 + vendor.
  std::memcpy(&vendor, bytes->data() + comments + 7, 4);
  auto withWord = [&](size_t at, uint32_t value) {
    Bytes b = *bytes;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  const Bytes cases[] = {
      Bytes(bytes->begin(), bytes->begin() + 30),  // inside the first page
      Bytes(bytes->begin(), bytes->begin() + long(bytes->size() / 2)),
      garbled,
      Bytes{'O', 'g', 'g', 'S'},
      withWord(comments + 7, 0xFFFFFFFF),            // a vendor text of negative length
      withWord(comments + 11 + vendor, 0x7FFFFFFF),  // more comments than bytes
      withWord(comments + 15 + vendor, 0xFFFFFFFE),  // a comment of negative length
  };
  for (const Bytes& b : cases) {
    std::string error;
    EXPECT_FALSE(DecodeVorbis(b, "x", &error)) << b.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
}

TEST(AudioDecoderTest, SoxWavFixtureDecodes) {
  auto bytes = ReadFileBytes(test::TestDataDir() + "/audio/tone_44k_stereo.wav");
  ASSERT_TRUE(bytes);
  AudioClipPtr clip = DecodeAudioClip(*bytes, "Audio/tone_44k_stereo.wav");
  ASSERT_TRUE(clip);
  // The clip's name is the path without its folder and extension.
  EXPECT_EQ(clip->name(), "tone_44k_stereo");
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), 2);
  // Samples are counted per channel: 882 at 44100 Hz are 20 ms.
  EXPECT_EQ(clip->samples(), 882);
}

// Gives each test its own assets folder with a good clip, one present as both Ogg and WAV, and two
// that do not decode.
class AudioClipLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTempFolder("traceling-audio");
    std::filesystem::create_directories(m_root + "/Audio/EN");
    Write("Audio/EN/good.wav", MakeWav({1, 16, 1}, {0.5, -0.5}));
    Write("Audio/EN/both.wav", MakeWav({1, 16, 1}, {0.5, -0.5}));
    std::filesystem::copy_file(test::TestDataDir() + "/audio/tone_22k_mono.ogg",
                               m_root + "/Audio/EN/both.ogg");
    Write("Audio/EN/broken.ogg", {'O', 'g', 'g', 'S', 1, 2, 3});
    Bytes wav = MakeWav({1, 16, 1}, {0.5, -0.5});
    // The full file has 48 bytes, so this one still promises 4 bytes of data but holds 2.
    Write("Audio/EN/short.wav", Bytes(wav.begin(), wav.begin() + 46));
    m_platform = std::make_unique<HeadlessPlatform>(m_root);
    m_platform->Install();
  }
  void TearDown() override {
    // The platform goes before the folder it was opened on.
    m_platform.reset();
    std::filesystem::remove_all(m_root);
  }
  // Takes a path relative to the assets folder, whose parent folder must already exist. The stream
  // closes within the statement, so the file is complete on return.
  void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream(m_root + "/" + path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
  std::string m_root;
  std::unique_ptr<HeadlessPlatform> m_platform;
};

TEST_F(AudioClipLoaderTest, FindsOggBeforeWavAndNamesTheClipAfterTheFile) {
  AudioClipPtr good = LoadAudioClip("Audio/EN/good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->name(), "good");
  AudioClipPtr both = LoadAudioClip("Audio/EN/both");
  ASSERT_TRUE(both);
  // The Ogg file, made again at the rate the platform's audio mixes at.
  auto ogg = ReadFileBytes(test::TestDataDir() + "/audio/tone_22k_mono.ogg");
  ASSERT_TRUE(ogg);
  AudioClipPtr asFile = DecodeAudioClip(*ogg, "both.ogg");
  ASSERT_TRUE(asFile);
  EXPECT_EQ(asFile->frequency(), 22050);
  EXPECT_EQ(both->frequency(), m_platform->audio->sampleRate());
  // The WAV of the same name lasts two samples, 0.25 ms, against the Ogg's quarter second, so the
  // length tells which file was chosen.
  EXPECT_NEAR(both->length(), asFile->length(), 1e-3f);
}

// Long clips at the mixer's rate are played from their file; short ones, and long ones that
// must be made again at the mixer's rate, are decoded at load.
TEST_F(AudioClipLoaderTest, OnlyLongClipsAtTheMixersRateAreStreamed) {
  const int rate = m_platform->audio->sampleRate();
  const struct {
    const char* name;
    int fileRate;
    float seconds;
    bool streamed;
  } cases[] = {{"long", rate, 5, true}, {"short", rate, 1, false}, {"other", rate / 2, 10, false}};
  // The last case has as many frames in its file as the first, 10 s at half the rate against 5 s,
  // so its rate is what keeps it from being streamed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string("Audio/EN/") + c.name + "_clip.wav",
          MakeWav({1, 16, 1}, std::vector<double>(size_t(c.seconds * float(c.fileRate)), 0.25),
                  c.fileRate));
    AudioClipPtr clip = LoadAudioClip(std::string("Audio/EN/") + c.name + "_clip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->streamed(), c.streamed);
    EXPECT_EQ(clip->frequency(), rate);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3f);
  }
}

// A clip that several parts name is decoded once and shared while it is held; the same path
// under another assets folder is that folder's own clip.
TEST_F(AudioClipLoaderTest, AClipNamedTwiceIsSharedWithinOneAssetsFolder) {
  AudioClipPtr first = LoadAudioClip("Audio/EN/good");
  AudioClipPtr second = LoadAudioClip("Audio/EN/good");
  ASSERT_TRUE(first);
  // The first clip is still held here, which is what makes the second load return the same object.
  EXPECT_EQ(first.get(), second.get());

  const std::string otherRoot = MakeTempFolder("traceling-audio-other");
  std::filesystem::create_directories(otherRoot + "/Audio/EN");
  const Bytes longer = MakeWav({1, 16, 1}, std::vector<double>(800, 0.25));
  std::ofstream(otherRoot + "/Audio/EN/good.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(longer.data()), long(longer.size()));
  {
    HeadlessPlatform other(otherRoot);
    other.Install();
    // The first clip is still alive under this same path, so sharing by path alone would return
    // it. The length tells them apart: 800 samples at 8000 Hz are 0.1 s.
    AudioClipPtr there = LoadAudioClip("Audio/EN/good");
    ASSERT_TRUE(there);
    EXPECT_NEAR(there->length(), 0.1f, 1e-3f);
    EXPECT_LT(first->length(), 0.01f);
    other.Uninstall();
  }
  std::filesystem::remove_all(otherRoot);
}

// A clip's file is there when a file of a kind the decoders read is at the path, whether or
// not it decodes; a missing one or one of another kind under a clip's extension is not.
TEST_F(AudioClipLoaderTest, AClipFileIsThereByItsSignature) {
  Write("Audio/EN/text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'});
  const struct {
    const char* path;
    bool there;
  } cases[] = {{"Audio/EN/good", true},    {"Audio/EN/both", true},  {"Audio/EN/broken", true},
               {"Audio/EN/absent", false}, {"Audio/EN/text", false}, {"Audio/FR/good", false}};
  LogCapture log;
  // The broken file counts as there because it begins with the Ogg signature; text.wav has a
  // clip's extension but no signature. Asking logs no error in either case.
  for (const auto& c : cases) EXPECT_EQ(AudioClipFileExists(c.path), c.there) << c.path;
  EXPECT_EQ(log.CountOf(LogType::Error), 0);
}

TEST_F(AudioClipLoaderTest, MissingClipIsNoneQuietlyAndBrokenOnesAreLoggedByFile) {
  LogCapture log;
  EXPECT_FALSE(LoadAudioClip("Audio/EN/absent"));
  // Checked before the broken files are loaded, so the two errors counted later belong to them
  // alone.
  EXPECT_EQ(log.CountOf(LogType::Error), 0);
  EXPECT_FALSE(LoadAudioClip("Audio/EN/broken"));
  EXPECT_FALSE(LoadAudioClip("Audio/EN/short"));
  ASSERT_EQ(log.CountOf(LogType::Error), 2);
  EXPECT_TRUE(log.Contains("Audio/EN/broken.ogg"));
  EXPECT_TRUE(log.Contains("Audio/EN/short.wav: data chunk is truncated"));
}

}  // namespace
}  // namespace tl
