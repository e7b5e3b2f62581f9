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
  OpenCursor();
}

void AudioChannel::OpenCursor() {
  if (!m_clip || !m_clip->streamed()) {
    // A stream holds its clip's file: it goes with the clip.
    m_cursor = {};
    return;
  }
  if (m_cursor.stream && m_clip->Reads(*m_cursor.stream)) return;
  m_cursor.stream = m_clip->OpenStream();
  m_cursor.next = 0;
  // Room for a release of it, so cutting it off allocates nothing.
  if (m_mixer) m_tail.streamed.reserve(size_t(ReleaseFrames()) * size_t(m_clip->channels()));
}

int AudioChannel::ReleaseFrames() const {
  return m_mixer ? std::max(1, int(kReleaseTime * float(m_mixer->sampleRate()))) : 1;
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
  const int length = ReleaseFrames();
  m_tail.clip = m_clip;
  m_tail.position = m_position;
  m_tail.gain = m_mixedGain;
  m_tail.loop = m_loop;
  m_tail.remaining = m_tail.length = length;
  m_tail.fromStream = m_clip->streamed();
  if (!m_tail.fromStream) return;
  // The frames after the cut, zero past the end of the clip (a loop's start is not worth the
  // seek for 5 ms that fade to nothing).
  m_tail.streamed.assign(size_t(length) * size_t(m_clip->channels()), 0);
  m_tail.position = 0;
  if (!SyncCursor()) return;
  std::span<const int16_t> next = m_cursor.stream->Peek(length);
  std::copy(next.begin(), next.end(), m_tail.streamed.begin());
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
  // A stream moves by whole frames.
  if (m_clip->streamed()) m_position = std::floor(m_position);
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

// Adds one frame (a, or between a and b at t) to the output frame o, mapped to its channels.
inline void MixFrame(const int16_t* a, const int16_t* b, float t, float gain, int clipChannels,
                     float* o, int outChannels) {
  const float g = gain * AudioClip::kSampleScale;
  auto at = [&](int c) {
    const float va = float(a[c]);
    return va + (float(b[c]) - va) * t;
  };
  if (clipChannels == 1) {
    const float s = g * at(0);
    for (int c = 0; c < outChannels; ++c) o[c] += s;
  } else if (outChannels == 1) {
    float sum = 0;
    for (int c = 0; c < clipChannels; ++c) sum += at(c);
    o[0] += g * sum / float(clipChannels);
  } else {
    // Output channels beyond the clip's stay silent; clip channels beyond the output's drop.
    const int n = std::min(outChannels, clipChannels);
    for (int c = 0; c < n; ++c) o[c] += g * at(c);
  }
}

// Adds frames of length-frame samples from pos on, with the gain moving by gainStep per frame.
// False when samples that do not loop ran out (pos is then at their end).
bool Render(const int16_t* src, size_t length, int clipChannels, double& pos, bool loop,
            double step, float gain, float gainStep, float* out, int frames, int outChannels) {
  const double end = double(length);
  for (int f = 0; f < frames; ++f) {
    const size_t i = size_t(pos);
    const float t = float(pos - double(i));
    // Interpolating towards the first frame is what makes a loop's seam click-free.
    size_t j = i + 1;
    if (j >= length) j = loop ? 0 : i;
    MixFrame(src + i * size_t(clipChannels), src + j * size_t(clipChannels), t, gain, clipChannels,
             out + size_t(f) * size_t(outChannels), outChannels);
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

bool AudioChannel::SyncCursor() {
  Cursor& c = m_cursor;
  if (!c.stream) return false;
  const int64_t at = int64_t(m_position);
  if (c.next == at) return true;
  c.stream->Rewind();
  c.next = 0;
  while (c.next < at) {
    const int n = int(std::min<int64_t>(at - c.next, AudioStream::kBlockFrames));
    const size_t got = c.stream->Next(n).size() / size_t(c.stream->channels());
    if (got == 0) break;
    c.next += int64_t(got);
  }
  m_position = double(c.next);
  return true;
}

// Streams are made at the output's rate (see LoadAudioClip), so frames go out one for one.
bool AudioChannel::RenderStreamed(float gain, float gainStep, float* out, int frames,
                                  int outChannels) {
  if (!SyncCursor()) return false;
  AudioStream& stream = *m_cursor.stream;
  const int clipChannels = stream.channels();
  int f = 0;
  while (f < frames) {
    std::span<const int16_t> block = stream.Next(frames - f);
    if (block.empty()) return false;
    const int n = int(block.size() / size_t(clipChannels));
    for (int k = 0; k < n; ++k, ++f) {
      const int16_t* a = block.data() + size_t(k) * size_t(clipChannels);
      if (out)
        MixFrame(a, a, 0.0f, gain, clipChannels, out + size_t(f) * size_t(outChannels),
                 outChannels);
      gain += gainStep;
    }
    m_cursor.next += n;
    m_position += n;
    // The end is met as soon as the last frame is out, as with a decoded clip.
    if (!stream.Peek(1).empty()) continue;
    if (!m_loop) return false;
    stream.Rewind();
    m_cursor.next = 0;
    m_position = 0;
    if (stream.Peek(1).empty()) return false;
  }
  return true;
}

void AudioChannel::MixTail(float* out, int frames, int outChannels, int outRate) {
  const AudioClip& clip = *m_tail.clip;
  const int n = std::min(frames, m_tail.remaining);
  const float slope = m_tail.gain / float(m_tail.length);
  const float gain = slope * float(m_tail.remaining);
  bool more;
  if (m_tail.fromStream) {
    more = Render(m_tail.streamed.data(), size_t(m_tail.length), clip.channels(), m_tail.position,
                  false, 1.0, gain, -slope, out, n, outChannels);
  } else {
    more =
        Render(clip.data(), size_t(clip.samples()), clip.channels(), m_tail.position, m_tail.loop,
               double(clip.frequency()) / outRate, gain, -slope, out, n, outChannels);
  }
  m_tail.remaining = more ? m_tail.remaining - n : 0;
  if (m_tail.remaining == 0) m_tail.clip.reset();
}

void AudioChannel::MixInto(float* out, int frames, int outChannels, int outRate) {
  if (frames <= 0 || outRate <= 0) return;
  if (m_tail.remaining > 0) MixTail(out, frames, outChannels, outRate);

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
  const bool silent = gain == 0.0f && target == 0.0f;
  const float gainStep = (target - gain) / float(frames);
  bool more;
  if (m_clip->streamed()) {
    more = RenderStreamed(gain, gainStep, silent ? nullptr : out, frames, outChannels);
  } else if (silent) {
    AdvanceSilently(step, frames);
    return;
  } else {
    more = Render(m_clip->data(), size_t(m_clip->samples()), m_clip->channels(), m_position, m_loop,
                  step, gain, gainStep, out, frames, outChannels);
  }
  if (!more) {
    m_state = State::Stopped;
    m_position = 0;
  }
}

}  // namespace tl
