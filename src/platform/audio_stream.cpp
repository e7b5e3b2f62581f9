/*
 * Hands out decoded frames from one block that Fill tops up, and picks a file's reader by its
 * first bytes. Next and Peek share m_at and m_end, but only Next moves past the frames it returns.
 * Rewind drops what is buffered before the reader restarts.
 */
#include "platform/audio_stream.h"

#include <algorithm>
#include <cstring>

namespace tl {

AudioStream::AudioStream(int frequency, int channels, int64_t frames)
    : m_frequency(frequency), m_channels(channels), m_frames(std::max<int64_t>(0, frames)) {}

AudioStream::~AudioStream() = default;

std::span<const int16_t> AudioStream::Next(int maxFrames) {
  if (maxFrames <= 0) return {};
  if (m_at == m_end) {
    m_at = 0;
    m_end = std::clamp(Fill(m_block), 0, kBlockFrames);
  }
  // Never refills midway: with 100 frames left, Next(500) gives 100 and the following call decodes
  // more, so a short view is not yet the end.
  const int n = std::min(maxFrames, m_end - m_at);
  std::span<const int16_t> view(m_block + size_t(m_at) * size_t(m_channels),
                                size_t(n) * size_t(m_channels));
  m_at += n;
  return view;
}

std::span<const int16_t> AudioStream::Peek(int maxFrames) {
  maxFrames = std::clamp(maxFrames, 0, kBlockFrames);
  const size_t c = size_t(m_channels);
  if (m_end - m_at < maxFrames) {
    // What is left moves to the block's start and more is decoded after it.
    std::memmove(m_block, m_block + size_t(m_at) * c, size_t(m_end - m_at) * c * sizeof(int16_t));
    m_end -= m_at;
    m_at = 0;
    // A fill may give less than a block, so this repeats until there is enough or Fill gives 0.
    // With 100 frames left and 1024 asked, a full fill makes m_end 1124, within the two blocks.
    while (m_end < maxFrames) {
      const int got = std::clamp(Fill(m_block + size_t(m_end) * c), 0, kBlockFrames);
      if (got == 0) break;
      m_end += got;
    }
  }
  const int n = std::min(maxFrames, m_end - m_at);
  return {m_block + size_t(m_at) * c, size_t(n) * c};
}

void AudioStream::Rewind() {
  // Frames decoded before the rewind would otherwise come out ahead of the first one.
  m_at = m_end = 0;
  Restart();
}

namespace {
bool StartsWith(std::span<const uint8_t> bytes, const char* tag, size_t at = 0) {
  size_t n = std::strlen(tag);
  // The size is tested first, so a file shorter than the tag is no match and is not read past its
  // end.
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}
}  // namespace

bool IsWavFile(std::span<const uint8_t> bytes) {
  return StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8);
}

bool IsOggFile(std::span<const uint8_t> bytes) {
  return StartsWith(bytes, "OggS");
}

std::unique_ptr<AudioStream> OpenAudioStream(std::span<const uint8_t> bytes, std::string* error) {
  if (IsWavFile(bytes)) return OpenWavStream(bytes, error);
  if (IsOggFile(bytes)) return OpenVorbisStream(bytes, error);
  if (error) *error = "neither a WAV nor an Ogg Vorbis file";
  return nullptr;
}

}  // namespace tl
