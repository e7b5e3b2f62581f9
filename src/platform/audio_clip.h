#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_stream.h"

namespace tl {

// Decoded sound: interleaved 16-bit frames at the clip's own rate (half the memory of floats,
// and what the files hold). Clips are shared by every channel that plays them and never change
// once made.
class AudioClip {
 public:
  // A sample's value in -1..1 is sample * kSampleScale.
  static constexpr float kSampleScale = 1.0f / 32768.0f;

  // samples holds frames * channels values; a trailing partial frame is dropped.
  AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
  // Values in -1..1, rounded to the nearest 16-bit sample (beyond it, clamped).
  AudioClip(std::string name, int frequency, int channels, const std::vector<float>& samples);
  // A long clip played from its file's bytes, which it keeps: it holds no samples, and each
  // channel playing it reads it through a stream of its own (OpenStream). opened is a stream
  // on those bytes, which gives the rate, channels and length.
  AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> file,
            const AudioStream& opened);

  // Played from a stream rather than from samples in memory.
  bool streamed() const { return m_file != nullptr; }
  // A stream at the clip's first frame, which keeps the file's bytes alive; none for a clip
  // that is not streamed.
  std::unique_ptr<AudioStream> OpenStream() const;
  // Whether the stream was opened by this clip (or another on the same file).
  bool Reads(const AudioStream& stream) const { return m_file && stream.keepAlive == m_file; }

  const std::string& name() const { return m_name; }
  int frequency() const { return m_frequency; }
  int channels() const { return m_channels; }
  // Length in frames (for a streamed clip, as its file says).
  int samples() const { return m_frames; }
  float length() const { return m_frequency > 0 ? float(m_frames) / float(m_frequency) : 0.0f; }
  // None for a streamed clip.
  const int16_t* data() const { return m_samples.data(); }
  // The sample in -1..1.
  float Sample(int frame, int channel) const {
    return float(m_samples[size_t(frame) * size_t(m_channels) + size_t(channel)]) * kSampleScale;
  }

  // Scene files name clips as resources ("res:Audio/Music/menu"); see LoadAudioClip.
  static std::shared_ptr<const AudioClip> LoadResource(std::string_view path);

 private:
  std::string m_name;
  int m_frequency;
  int m_channels;
  int m_frames;
  std::vector<int16_t> m_samples;
  // The encoded file of a streamed clip; none for a decoded one.
  std::shared_ptr<const std::vector<uint8_t>> m_file;
};

// The 16-bit sample nearest to a value in -1..1 (clamped; NaN gives silence).
int16_t ToSample16(float value);

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Readers of audio files held in memory. Each returns the clip, or none with the reason in
// *error; they never trust a size or count in the file beyond the bytes that are there.
AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string name, std::string* error);
AudioClipPtr DecodeVorbis(std::span<const uint8_t> bytes, std::string name, std::string* error);
// The whole of a stream read from where it is, as a clip; none, with the reason, when it holds
// more than maxSamples samples, none at all, or is damaged.
AudioClipPtr DecodeStream(AudioStream& stream, std::string name, size_t maxSamples,
                          std::string* error);
// Picks the reader by the file's signature. A file that cannot be read is logged as an error
// naming fileName and gives none.
AudioClipPtr DecodeAudioClip(std::span<const uint8_t> bytes, std::string_view fileName);

// The clip made again at another rate (band-limited, so no images or aliases of the old rate
// are heard); the same name and channels.
AudioClipPtr ResampleClip(const AudioClip& clip, int rate);

// The clip at a resource path without extension ("Audio/EN/0/a"), from path + ".ogg" or
// ".wav", at the rate the platform's audio mixes at (so channels play it sample for sample).
// None when there is no such clip (quietly) or it cannot be read (logged).
AudioClipPtr LoadAudioClip(std::string_view path);
// Whether LoadAudioClip has a file to read at the path: one of those extensions whose
// signature is a WAV or an Ogg file. Nothing is decoded (a damaged file is found out when the
// clip is loaded), so asking which voices a language has costs no decoding.
bool AudioClipFileExists(std::string_view path);

}  // namespace tl
