#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <cstdint>

#include "platform/audio_clip.h"
#include "platform/audio_stream.h"

namespace tl {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;

enum class SampleFormat { Pcm = 1, Float = 3 };
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Putting the value together from single bytes reads little-endian data on any host and at any
// alignment.
uint16_t Read16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

float ReadFloat(const uint8_t* p, int bits) {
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

// The 16-bit sample nearest to the file's; 16-bit files are taken as they are.
int16_t ReadSample(const uint8_t* p, SampleFormat format, int bits) {
  if (format == SampleFormat::Float) return ToSample16(ReadFloat(p, bits));
  switch (bits) {
    case 8:
      return int16_t((int(p[0]) - 128) * 256);
    case 16:
      return int16_t(Read16(p));
    case 24: {
      int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      return ToSample16(float(v) / 8388608.0f);
    }
    default:
      return ToSample16(float(double(int32_t(Read32(p))) / 2147483648.0));
  }
}

// What the header says and where the samples are.
struct WavLayout {
  SampleFormat format = SampleFormat::Pcm;
  int channels = 0, rate = 0, bits = 0;
  size_t blockAlign = 0;
  const uint8_t* data = nullptr;
  size_t frames = 0;
};

const char* ReadLayout(std::span<const uint8_t> bytes, WavLayout& w) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF WAVE file";

  bool haveFormat = false;
  size_t dataSize = 0;
  // The RIFF size is often wrong in files written by streaming tools, so the chunks are walked
  // over the bytes that are actually there.
  size_t at = 12;
  while (at + 8 <= bytes.size() && !w.data) {
    const uint8_t* chunk = bytes.data() + at;
    size_t size = Read32(chunk + 4);
    size_t available = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return "format chunk is truncated";
      unsigned tag = Read16(chunk + 8);
      w.channels = Read16(chunk + 10);
      w.rate = int(Read32(chunk + 12));
      w.blockAlign = Read16(chunk + 20);
      w.bits = Read16(chunk + 22);
      if (tag == 0xFFFE) {
        // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format.
        if (size < 40) return "extensible format chunk is truncated";
        tag = Read16(chunk + 8 + 24);
      }
      if (tag != 1 && tag != 3) return "sample format is neither PCM nor float";
      w.format = SampleFormat(tag);
      if (w.channels < 1 || w.channels > kMaxChannels) return "unsupported channel count";
      if (w.rate < 1 || w.rate > kMaxRate) return "unsupported sample rate";
      int bits = w.bits;
      bool bitsOk = w.format == SampleFormat::Pcm
                        ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                        : (bits == 32 || bits == 64);
      if (!bitsOk) return "unsupported bits per sample";
      if (w.blockAlign != size_t(w.channels) * size_t(bits / 8))
        return "block size does not match the channels and bits per sample";
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return "data chunk comes before the format chunk";
      if (size > available) return "data chunk is truncated";
      w.data = chunk + 8;
      dataSize = size;
      break;
    } else if (size > available) {
      return "chunk is truncated";
    }
    // Chunks are padded to an even size.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat) return "no format chunk";
  if (!w.data) return "no data chunk";
  w.frames = dataSize / w.blockAlign;
  if (w.frames == 0) return "holds no samples";
  return nullptr;
}

// Reads the samples where they lie in the file's bytes.
class WavStream : public AudioStream {
 public:
  explicit WavStream(const WavLayout& layout)
      : AudioStream(layout.rate, layout.channels, int64_t(layout.frames)), m_layout(layout) {}

 protected:
  int Fill(int16_t* out) override {
    const size_t n = std::min(m_layout.frames - m_frame, size_t(kBlockFrames));
    const size_t count = n * size_t(m_layout.channels);
    const size_t bytesPerSample = size_t(m_layout.bits / 8);
    const uint8_t* p = m_layout.data + m_frame * m_layout.blockAlign;
    if (m_layout.format == SampleFormat::Pcm && m_layout.bits == 16 && kLittleEndian) {
      // What the app's own files hold: the samples as they lie.
      std::memcpy(out, p, count * sizeof(int16_t));
    } else {
      for (size_t i = 0; i < count; ++i, p += bytesPerSample)
        out[i] = ReadSample(p, m_layout.format, m_layout.bits);
    }
    m_frame += n;
    return int(n);
  }
  void Restart() override { m_frame = 0; }

 private:
  WavLayout m_layout;
  // The next frame to read, at most m_layout.frames.
  size_t m_frame = 0;
};

}  // namespace

std::unique_ptr<AudioStream> OpenWavStream(std::span<const uint8_t> bytes, std::string* error) {
  WavLayout layout;
  if (const char* why = ReadLayout(bytes, layout)) {
    if (error) *error = why;
    return nullptr;
  }
  return std::make_unique<WavStream>(layout);
}

AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  std::unique_ptr<AudioStream> stream = OpenWavStream(bytes, error);
  if (!stream) return nullptr;
  return DecodeStream(*stream, std::move(name), SIZE_MAX, error);
}

}  // namespace tl
