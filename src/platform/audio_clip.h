#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// Decoded sound: interleaved float frames in -1..1 at the clip's own rate. Clips are shared by
// every channel that plays them and never change once made.
class AudioClip {
 public:
  // samples holds frames * channels values; a trailing partial frame is dropped.
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

  const std::string& name() const { return m_name; }
  int frequency() const { return m_frequency; }
  int channels() const { return m_channels; }
  // Length in frames.
  int samples() const { return m_frames; }
  float length() const { return m_frequency > 0 ? float(m_frames) / float(m_frequency) : 0.0f; }
  const float* data() const { return m_samples.data(); }
  float Sample(int frame, int channel) const {
    return m_samples[size_t(frame) * size_t(m_channels) + size_t(channel)];
  }

  // Scene files name clips as resources ("res:Audio/Music/menu"); see LoadAudioClip.
  static std::shared_ptr<const AudioClip> LoadResource(std::string_view path);

 private:
  std::string m_name;
  int m_frequency;
  int m_channels;
  int m_frames;
  std::vector<float> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Readers of audio files held in memory. Each returns the clip, or none with the reason in
// *error; they never trust a size or count in the file beyond the bytes that are there.
AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string name, std::string* error);
AudioClipPtr DecodeVorbis(std::span<const uint8_t> bytes, std::string name, std::string* error);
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
