#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <memory>

#include "platform/audio_clip.h"
#include "platform/audio_stream.h"

// The decoder's implementation lives in this file only. It is third-party C code, so its
// warnings are not ours to fix.
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_NO_INTEGER_CONVERSION 1
#define STB_VORBIS_MAX_CHANNELS 8
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if defined(__clang__)
// Its codebook set-up converts out-of-range floats to int on damaged files; the value is then
// rejected, so the conversion is harmless and not ours to change.
#pragma clang attribute push(__attribute__((no_sanitize("float-cast-overflow"))), \
                             apply_to = function)
#endif
#include <stb_vorbis.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC diagnostic pop

namespace tl {

namespace {

constexpr int kMaxRate = 384000;
constexpr size_t kMaxSeconds = 600;
constexpr size_t kMaxSamples = size_t(32) << 20;
constexpr size_t kFirstArena = size_t(256) << 10;
constexpr size_t kMaxArena = size_t(16) << 20;

const char* VorbisErrorText(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_feature_not_supported:
      return "uses a Vorbis feature that is not supported";
    case VORBIS_too_many_channels:
      return "too many channels";
    case VORBIS_unexpected_eof:
      return "file is truncated";
    case VORBIS_invalid_setup:
      return "invalid Vorbis setup header";
    case VORBIS_invalid_stream:
      return "invalid Vorbis stream";
    case VORBIS_missing_capture_pattern:
      return "not an Ogg stream";
    case VORBIS_invalid_stream_structure_version:
      return "unsupported Ogg version";
    case VORBIS_continued_packet_flag_invalid:
      return "invalid Ogg page";
    case VORBIS_incorrect_stream_serial_number:
      return "mixed Ogg streams";
    case VORBIS_invalid_first_page:
      return "invalid first Ogg page";
    case VORBIS_bad_packet_type:
      return "invalid Vorbis packet";
    case VORBIS_cant_find_last_page:
      return "cannot find the last Ogg page";
    case VORBIS_ogg_skeleton_not_supported:
      return "Ogg skeleton streams are not supported";
    default:
      return "invalid Ogg Vorbis data";
  }
}

uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The decoder trusts the lengths and the count in the comment header: a negative or oversized
// one makes it write outside its memory. So the header, the second packet of the stream
// (possibly spread over several pages), is checked to be well formed first.
bool CommentHeaderIsSound(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> packet;
  int packetIndex = 0;
  size_t at = 0;
  bool truncated = false;
  while (!truncated && packetIndex < 2 && at + 27 <= bytes.size() &&
         std::memcmp(&bytes[at], "OggS", 4) == 0) {
    size_t segments = bytes[at + 26];
    size_t data = at + 27 + segments;
    if (data > bytes.size()) break;
    for (size_t s = 0; s < segments && packetIndex < 2; ++s) {
      size_t length = bytes[at + 27 + s];
      if (data + length > bytes.size()) {
        truncated = true;
        break;
      }
      if (packetIndex == 1)
        packet.insert(packet.end(), bytes.data() + data, bytes.data() + data + length);
      data += length;
      if (length < 255) ++packetIndex;
    }
    at = data;
  }
  if (packetIndex < 1) return true;   // no header of comments to read: the decoder fails anyway
  if (packetIndex < 2) return false;  // the file ends inside the header
  // 7 bytes of packet type and "vorbis", the vendor's length and text, the count, then each
  // comment's length and text.
  size_t pos = 7;
  auto text = [&]() {
    if (packet.size() - pos < 4) return false;
    size_t length = Read32(&packet[pos]);
    pos += 4;
    if (length > packet.size() - pos) return false;
    pos += length;
    return true;
  };
  if (packet.size() < pos || !text() || packet.size() - pos < 4) return false;
  uint32_t count = Read32(&packet[pos]);
  pos += 4;
  for (uint32_t i = 0; i < count; ++i)
    if (!text()) return false;
  return true;
}

// Decodes from the file's bytes in memory we hand it: the decoder leaks its own allocations
// on some damaged headers, and this also bounds what a file can make it take. Setups that need
// more get a larger block, up to a limit; the comments alone may take up to twice the file's
// size. Pages of the block that the decoder never touches cost nothing.
class VorbisStream : public AudioStream {
 public:
  // None, with the reason, when the bytes are not a stream this decoder can play.
  static std::unique_ptr<VorbisStream> Open(std::span<const uint8_t> bytes, std::string* error);
  ~VorbisStream() override { Close(); }

  const char* failure() const override { return m_failure; }

 protected:
  int Fill(int16_t* out) override;
  void Restart() override;

 private:
  VorbisStream(std::span<const uint8_t> bytes, std::unique_ptr<char[]> arena, size_t arenaSize,
               stb_vorbis* v, const stb_vorbis_info& info);
  static stb_vorbis* OpenIn(std::span<const uint8_t> bytes, char* arena, size_t size, int* code);
  void Close();

  std::span<const uint8_t> m_bytes;
  std::unique_ptr<char[]> m_arena;
  size_t m_arenaSize;
  // Open on m_bytes in m_arena; none after a rewind found the stream unreadable.
  stb_vorbis* m_vorbis;
  const char* m_failure = nullptr;
  float m_floats[kBlockFrames * kMaxChannels];
};

VorbisStream::VorbisStream(std::span<const uint8_t> bytes, std::unique_ptr<char[]> arena,
                           size_t arenaSize, stb_vorbis* v, const stb_vorbis_info& info)
    : AudioStream(int(info.sample_rate), info.channels, stb_vorbis_stream_length_in_samples(v)),
      m_bytes(bytes),
      m_arena(std::move(arena)),
      m_arenaSize(arenaSize),
      m_vorbis(v) {}

stb_vorbis* VorbisStream::OpenIn(std::span<const uint8_t> bytes, char* arena, size_t size,
                                 int* code) {
  stb_vorbis_alloc alloc{arena, int(size)};
  return stb_vorbis_open_memory(bytes.data(), int(bytes.size()), code, &alloc);
}

std::unique_ptr<VorbisStream> VorbisStream::Open(std::span<const uint8_t> bytes,
                                                 std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<VorbisStream> {
    if (error) *error = why;
    return nullptr;
  };
  if (bytes.empty() || bytes.size() > size_t(INT_MAX) / 8) return fail("invalid Ogg Vorbis data");
  if (!CommentHeaderIsSound(bytes)) return fail("invalid Vorbis comment header");
  std::unique_ptr<char[]> arena;
  size_t arenaSize = 0;
  stb_vorbis* v = nullptr;
  int code = VORBIS_outofmem;
  for (size_t size = kFirstArena; !v && code == VORBIS_outofmem && size <= kMaxArena; size *= 4) {
    // Only the last try makes room for comments as large as the file allows.
    arenaSize = size < kMaxArena ? size : size + 4 * bytes.size();
    arena.reset(new char[arenaSize]);
    v = OpenIn(bytes, arena.get(), arenaSize, &code);
  }
  if (!v) return fail(VorbisErrorText(code));
  stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > STB_VORBIS_MAX_CHANNELS) {
    stb_vorbis_close(v);
    return fail("unsupported channel count");
  }
  if (info.sample_rate < 1 || info.sample_rate > unsigned(kMaxRate)) {
    stb_vorbis_close(v);
    return fail("unsupported sample rate");
  }
  return std::unique_ptr<VorbisStream>(
      new VorbisStream(bytes, std::move(arena), arenaSize, v, info));
}

void VorbisStream::Close() {
  if (m_vorbis) stb_vorbis_close(m_vorbis);
  m_vorbis = nullptr;
}

int VorbisStream::Fill(int16_t* out) {
  if (!m_vorbis || m_failure) return 0;
  const int c = channels();
  const int got = stb_vorbis_get_samples_float_interleaved(m_vorbis, c, m_floats, kBlockFrames * c);
  if (got <= 0) {
    const int code = stb_vorbis_get_error(m_vorbis);
    if (code != VORBIS__no_error && code != VORBIS_need_more_data)
      m_failure = VorbisErrorText(code);
    return 0;
  }
  const size_t n = size_t(got) * size_t(c);
  for (size_t i = 0; i < n; ++i) out[i] = ToSample16(m_floats[i]);
  return got;
}

// Opened again in the same block rather than sought: the decoder then gives exactly the
// samples it gave the first time, so a loop joins without a seam.
void VorbisStream::Restart() {
  Close();
  m_failure = nullptr;
  int code = 0;
  m_vorbis = OpenIn(m_bytes, m_arena.get(), m_arenaSize, &code);
  if (!m_vorbis) m_failure = VorbisErrorText(code);
}

}  // namespace

std::unique_ptr<AudioStream> OpenVorbisStream(std::span<const uint8_t> bytes, std::string* error) {
  return VorbisStream::Open(bytes, error);
}

AudioClipPtr DecodeVorbis(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes, error);
  if (!stream) return nullptr;
  // Ten minutes at the file's own rate, and never more than 32 M samples: a few bytes of
  // Vorbis can claim hours of silence.
  const size_t maxSamples =
      std::min(kMaxSamples, kMaxSeconds * size_t(stream->frequency()) * size_t(stream->channels()));
  return DecodeStream(*stream, std::move(name), maxSamples, error);
}

}  // namespace tl
