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
  Release();
  m_clip = std::move(clip);
  m_state = State::Stopped;
  m_position = 0;
}

void AudioChannel::setVolume(float volume) {
  m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioChannel::Play() {
  if (!m_clip || m_clip->samples() <= 0) return;
  Release();
  m_state = State::Playing;
  m_position = 0;
  m_started = true;
}

void AudioChannel::Stop() {
  Release();
  m_state = State::Stopped;
  m_position = 0;
}

void AudioChannel::Pause() {
  if (m_state != State::Playing) return;
  Release();
  m_state = State::Paused;
  // Resuming ramps up from silence, not from the level the pause cut off.
  m_mixedGain = 0;
}

void AudioChannel::UnPause() {
  if (m_state == State::Paused) m_state = State::Playing;
}

void AudioChannel::Release() {
  // Nothing is sounding before the first block after Play, or at a gain of zero.
  if (m_state != State::Playing || m_started || m_mixedGain <= 0 || !m_clip || !m_mixer) return;
  int length = std::max(1, int(kReleaseTime * float(m_mixer->sampleRate())));
  m_tail = {m_clip, m_position, m_mixedGain, m_loop, length, length};
}

float AudioChannel::time() const {
  if (!m_clip || m_clip->frequency() <= 0) return 0.0f;
  return float(m_position / m_clip->frequency());
}

void AudioChannel::setTime(float seconds) {
  if (!m_clip || m_clip->samples() <= 0 || !std::isfinite(seconds)) return;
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

namespace {

// Adds frames of the clip from pos on, with the gain moving by gainStep per frame. False when
// a clip that does not loop ran out (pos is then at its end).
bool Render(const AudioClip& clip, double& pos, bool loop, double step, float gain, float gainStep,
            float* out, int frames, int outChannels) {
  const size_t length = size_t(clip.samples());
  const int clipChannels = clip.channels();
  const float* src = clip.data();
  const double end = double(length);
  for (int f = 0; f < frames; ++f) {
    const size_t i = size_t(pos);
    const float t = float(pos - double(i));
    // Interpolating towards the first frame is what makes a loop's seam click-free.
    size_t j = i + 1;
    if (j >= length) j = loop ? 0 : i;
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
      if (!loop) return false;
      pos = std::fmod(pos, end);
    }
  }
  return true;
}

}  // namespace

void AudioChannel::MixInto(float* out, int frames, int outChannels, int outRate) {
  if (frames <= 0 || outRate <= 0) return;
  if (m_tail.remaining > 0) {
    const AudioClip& clip = *m_tail.clip;
    int n = std::min(frames, m_tail.remaining);
    float slope = m_tail.gain / float(m_tail.length);
    float gain = slope * float(m_tail.remaining);
    bool more = Render(clip, m_tail.position, m_tail.loop, double(clip.frequency()) / outRate, gain,
                       -slope, out, n, outChannels);
    m_tail.remaining = more ? m_tail.remaining - n : 0;
    if (m_tail.remaining == 0) m_tail.clip.reset();
  }

  if (m_state != State::Playing || !m_clip) return;
  if (m_clip->samples() <= 0) {
    m_state = State::Stopped;
    return;
  }
  const double step = double(m_clip->frequency()) / double(outRate);
  const float target = Gain();
  const float gain = m_started ? target : m_mixedGain;
  m_mixedGain = target;
  m_started = false;
  if (gain == 0.0f && target == 0.0f) {
    AdvanceSilently(step, frames);
    return;
  }
  if (!Render(*m_clip, m_position, m_loop, step, gain, (target - gain) / float(frames), out, frames,
              outChannels)) {
    m_state = State::Stopped;
    m_position = 0;
  }
}

}  // namespace tl
