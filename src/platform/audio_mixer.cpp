/*
 * Keeps a list of channels it does not own and sums them into one interleaved buffer. A mix starts
 * from silence, lets each listed channel add its part, and clamps only the finished sum, so loud
 * channels can cancel one another before anything is cut.
 */
#include "platform/audio_mixer.h"

#include <algorithm>

#include "platform/audio_channel.h"

namespace tl {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : m_sampleRate(sampleRate > 0 ? sampleRate : 48000), m_channels(channels > 0 ? channels : 2) {
  m_voices.reserve(kReservedChannels);
}

AudioMixer::~AudioMixer() {
  // A channel that lives longer must not keep a pointer to the destroyed mixer.
  for (AudioChannel* c : m_voices) c->m_mixer = nullptr;
}

void AudioMixer::Add(AudioChannel* channel) {
  if (channel && std::find(m_voices.begin(), m_voices.end(), channel) == m_voices.end())
    m_voices.push_back(channel);
}

void AudioMixer::Remove(AudioChannel* channel) {
  m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), channel), m_voices.end());
}

void AudioMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  const size_t count = size_t(frames) * size_t(m_channels);
  std::fill(out, out + count, 0.0f);
  for (AudioChannel* c : m_voices) c->MixInto(out, frames, m_channels, m_sampleRate);
  for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace tl
