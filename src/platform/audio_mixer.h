#pragma once

#include <vector>

namespace tl {

class AudioChannel;

// Sums every playing channel into interleaved float frames at the output's rate and channel
// count. Mixing allocates nothing: the channel list is reserved up front and the caller owns
// the output buffer.
class AudioMixer {
 public:
  static constexpr int kReservedChannels = 64;

  AudioMixer(int sampleRate = 48000, int channels = 2);
  // Channels that outlive the mixer are detached and fall silent.
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int sampleRate() const { return m_sampleRate; }
  int channels() const { return m_channels; }
  int channelCount() const { return int(m_voices.size()); }

  // Channels add and remove themselves (AudioChannel's constructor and destructor).
  void Add(AudioChannel* channel);
  void Remove(AudioChannel* channel);

  // Writes the next frames of the mix into out (frames * channels() floats), clamped to -1..1.
  void Mix(float* out, int frames);

 private:
  int m_sampleRate;
  int m_channels;
  std::vector<AudioChannel*> m_voices;
};

}  // namespace tl
