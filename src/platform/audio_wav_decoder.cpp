/*
 * Turns the bytes of a RIFF WAVE file into interleaved float samples. A walk over the chunks takes
 * the sample layout from the format chunk and stops at the data chunk, so the format has to come
 * first. The samples are then converted one by one. A rejected file gives null, with the reason in
 * the error string if the caller passed one.
 */
#include <cmath>
#include <cstring>

#include "platform/audio_clip.h"

namespace tl {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;

// The values are the format tags stored in the file, so a checked tag can be cast straight to this
// type.
enum class SampleFormat { Pcm = 1, Float = 3 };

// Putting the value together from single bytes reads little-endian data on any host and at any
// alignment.
uint16_t Read16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// PCM is divided by half its range, which gives -1..1. Float samples keep their own level, even
// beyond that range.
float ReadSample(const uint8_t* p, SampleFormat format, int bits) {
  if (format == SampleFormat::Float) {
    double v;
    if (bits == 32) {
      uint32_t u = Read32(p);
      float f;
      std::memcpy(&f, &u, 4);
      v = f;
    } else {
      uint64_t u = uint64_t(Read32(p)) | (uint64_t(Read32(p + 4)) << 32);
      std::memcpy(&v, &u, 8);
    }
    // A NaN or infinity would poison every mix the clip takes part in.
    return std::isfinite(v) ? float(v) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit PCM is unsigned with silence at 128: 0 becomes -1 and 255 becomes 0.9921875.
      return (float(p[0]) - 128.0f) / 128.0f;
    case 16:
      return float(int16_t(Read16(p))) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word, so shifting back down copies the sign: FF FF FF
      // becomes 0xFFFFFF00 and then -1.
      int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      return float(v) / 8388608.0f;
    }
    default:
      return float(double(int32_t(Read32(p))) / 2147483648.0);
  }
}

}  // namespace

AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  auto fail = [&](const char* why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");

  bool haveFormat = false;
  SampleFormat format = SampleFormat::Pcm;
  int channels = 0, rate = 0, bits = 0;
  size_t blockAlign = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;

  // The RIFF size is often wrong in files written by streaming tools, so the chunks are walked
  // over the bytes that are actually there.
  size_t at = 12;
  // A chunk header takes 8 bytes; fewer left over at the end are ignored. The loop condition also
  // keeps the subtraction for the available bytes from wrapping.
  while (at + 8 <= bytes.size() && !data) {
    const uint8_t* chunk = bytes.data() + at;
    size_t size = Read32(chunk + 4);
    size_t available = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return fail("format chunk is truncated");
      unsigned tag = Read16(chunk + 8);
      channels = Read16(chunk + 10);
      // A rate above the int range turns negative here and is refused by the range check below.
      rate = int(Read32(chunk + 12));
      blockAlign = Read16(chunk + 20);
      bits = Read16(chunk + 22);
      if (tag == 0xFFFE) {
        // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format.
        if (size < 40) return fail("extensible format chunk is truncated");
        tag = Read16(chunk + 8 + 24);
      }
      if (tag != 1 && tag != 3) return fail("sample format is neither PCM nor float");
      format = SampleFormat(tag);
      if (channels < 1 || channels > kMaxChannels) return fail("unsupported channel count");
      if (rate < 1 || rate > kMaxRate) return fail("unsupported sample rate");
      bool bitsOk = format == SampleFormat::Pcm
                        ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                        : (bits == 32 || bits == 64);
      if (!bitsOk) return fail("unsupported bits per sample");
      // With at least one channel and 8 bits, a matching block size is never zero, which the
      // division into frames relies on. 16-bit stereo needs 2 * 2 = 4.
      if (blockAlign != size_t(channels) * size_t(bits / 8))
        return fail("block size does not match the channels and bits per sample");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("data chunk comes before the format chunk");
      if (size > available) return fail("data chunk is truncated");
      data = chunk + 8;
      dataSize = size;
      break;
    } else if (size > available) {
      return fail("chunk is truncated");
    }
    // Chunks are padded to an even size.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat) return fail("no format chunk");
  if (!data) return fail("no data chunk");

  // An incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
  size_t frames = dataSize / blockAlign;
  if (frames == 0) return fail("holds no samples");
  size_t bytesPerSample = size_t(bits / 8);
  std::vector<float> samples(frames * size_t(channels));
  const uint8_t* p = data;
  for (float& s : samples) {
    s = ReadSample(p, format, bits);
    p += bytesPerSample;
  }
  return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

}  // namespace tl
