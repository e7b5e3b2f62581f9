#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/audio_clip.h"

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
// Ten minutes at the file's own rate, and never more than 256 MB of samples: a few bytes of
// Vorbis can claim hours of silence.
constexpr size_t kMaxSeconds = 600;
constexpr size_t kMaxFloats = size_t(64) << 20;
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

}  // namespace

AudioClipPtr DecodeVorbis(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  auto fail = [&](const char* why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  if (bytes.empty() || bytes.size() > size_t(INT_MAX) / 8) return fail("invalid Ogg Vorbis data");
  if (!CommentHeaderIsSound(bytes)) return fail("invalid Vorbis comment header");
  // The decoder works in memory we hand it: it leaks its own allocations on some damaged
  // headers, and this also bounds what a file can make it take. Files with larger setups get a
  // larger block.
  // The comments alone may take up to twice the file's size.
  std::vector<char> arena;
  stb_vorbis* v = nullptr;
  int code = VORBIS_outofmem;
  for (size_t size = kFirstArena; !v && code == VORBIS_outofmem && size <= kMaxArena; size *= 4) {
    arena.assign(size + 4 * bytes.size(), 0);
    stb_vorbis_alloc alloc{arena.data(), int(arena.size())};
    v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, &alloc);
  }
  if (!v) return fail(VorbisErrorText(code));
  struct Closer {
    stb_vorbis* v;
    ~Closer() { stb_vorbis_close(v); }
  } closer{v};

  stb_vorbis_info info = stb_vorbis_get_info(v);
  int channels = info.channels;
  int rate = int(info.sample_rate);
  if (channels < 1 || channels > STB_VORBIS_MAX_CHANNELS) return fail("unsupported channel count");
  if (rate < 1 || rate > kMaxRate) return fail("unsupported sample rate");
  size_t maxFloats = std::min(kMaxFloats, kMaxSeconds * size_t(rate) * size_t(channels));

  std::vector<float> samples;
  constexpr int kChunkFrames = 4096;
  float chunk[kChunkFrames * STB_VORBIS_MAX_CHANNELS];
  for (;;) {
    int got = stb_vorbis_get_samples_float_interleaved(v, channels, chunk, kChunkFrames * channels);
    if (got <= 0) break;
    size_t n = size_t(got) * size_t(channels);
    if (samples.size() + n > maxFloats) return fail("clip is too long");
    samples.insert(samples.end(), chunk, chunk + n);
  }
  code = stb_vorbis_get_error(v);
  if (code != VORBIS__no_error && code != VORBIS_need_more_data) return fail(VorbisErrorText(code));
  if (samples.empty()) return fail("holds no samples");
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;
  return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

}  // namespace tl
