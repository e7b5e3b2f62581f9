#include "platform/audio_channel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_mixer.h"

namespace tl {

AudioChannel::AudioChannel(AudioMixer* mixer) : m_mixer(mixer) {
  if (m_mixer) m_mixer->Add(this);
}

AudioChannel::~AudioChannel() {
  if (m_mixer) m_mixer->Remove(this);
}

void AudioChannel::setClip(AudioClipPtr clip) {
  m_clip = std::move(clip);
  m_state = State::Stopped;
  m_position = 0;
}

void AudioChannel::setVolume(float volume) {
  m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioChannel::Play() {
  if (!m_clip || m_clip->samples() <= 0) return;
  m_state = State::Playing;
  m_position = 0;
  m_started = true;
}

void AudioChannel::Stop() {
  m_state = State::Stopped;
  m_position = 0;
}

void AudioChannel::Pause() {
  if (m_state == State::Playing) m_state = State::Paused;
}

void AudioChannel::UnPause() {
  if (m_state == State::Paused) m_state = State::Playing;
}

float AudioChannel::time() const {
  if (!m_clip || m_clip->frequency() <= 0) return 0.0f;
  return float(m_position / m_clip->frequency());
}

void AudioChannel::setTime(float seconds) {
  if (!m_clip || !std::isfinite(seconds)) return;
  double frames = std::max(0.0, double(seconds) * m_clip->frequency());
  // The last frame is the latest valid position; looping clips wrap instead.
  double length = m_clip->samples();
  m_position = m_loop ? std::fmod(frames, length) : std::min(frames, std::max(0.0, length - 1));
}

void AudioChannel::AdvanceSilently(double step, int frames) {
  double length = m_clip->samples();
  m_position += step * frames;
  if (m_position < length) return;
  if (m_loop) {
    m_position = std::fmod(m_position, length);
  } else {
    m_state = State::Stopped;
    m_position = 0;
  }
}

void AudioChannel::MixInto(float* out, int frames, int outChannels, int outRate) {
  if (m_state != State::Playing || !m_clip || frames <= 0 || outRate <= 0) return;
  const AudioClip& clip = *m_clip;
  const size_t length = size_t(clip.samples());
  if (length == 0) {
    Stop();
    return;
  }
  const double step = double(clip.frequency()) / double(outRate);
  const float target = Gain();
  float gain = m_started ? target : m_mixedGain;
  m_mixedGain = target;
  m_started = false;
  if (gain == 0.0f && target == 0.0f) {
    AdvanceSilently(step, frames);
    return;
  }
  const float gainStep = (target - gain) / float(frames);
  const int clipChannels = clip.channels();
  const float* src = clip.data();
  const double end = double(length);
  double pos = m_position;

  for (int f = 0; f < frames; ++f) {
    const size_t i = size_t(pos);
    const float t = float(pos - double(i));
    // Interpolating towards the first frame is what makes a loop's seam click-free.
    size_t j = i + 1;
    if (j >= length) j = m_loop ? 0 : i;
    const float* a = src + i * size_t(clipChannels);
    const float* b = src + j * size_t(clipChannels);
    float* o = out + size_t(f) * size_t(outChannels);
    if (clipChannels == 1) {
      float s = gain * (a[0] + (b[0] - a[0]) * t);
      for (int c = 0; c < outChannels; ++c) o[c] += s;
    } else if (outChannels == 1) {
      float sum = 0;
      for (int c = 0; c < clipChannels; ++c) sum += a[c] + (b[c] - a[c]) * t;
      o[0] += gain * sum / float(clipChannels);
    } else {
      // Output channels beyond the clip's stay silent; clip channels beyond the output's drop.
      int n = std::min(outChannels, clipChannels);
      for (int c = 0; c < n; ++c) o[c] += gain * (a[c] + (b[c] - a[c]) * t);
    }
    gain += gainStep;
    pos += step;
    if (pos >= end) {
      if (m_loop) {
        pos = std::fmod(pos, end);
      } else {
        m_state = State::Stopped;
        pos = 0;
        break;
      }
    }
  }
  m_position = pos;
}

}  // namespace tl
