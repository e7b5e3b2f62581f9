#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace tl {

HeadlessAudio::HeadlessAudio(int sampleRate, int channels) : AudioSystem(sampleRate, channels) {
  // Room for the longest frame the engine allows, so a frame is mixed in one block.
  size_t frames = size_t(std::ceil(Time::kMaxDeltaTime * float(this->sampleRate()))) + 1;
  m_buffer.resize(frames * size_t(this->channels()));
}

void HeadlessAudio::Advance(float deltaTime) {
  m_lastSamples = 0;
  if (!(deltaTime > 0)) return;
  // Whole frames only; the remainder carries over so no time is lost between frames. Rounding
  // to the nearest frame keeps a float frame time such as 0.02 from falling a frame short.
  m_pendingFrames += double(deltaTime) * sampleRate();
  int64_t frames = std::llround(m_pendingFrames);
  m_pendingFrames -= double(frames);
  const int channelCount = channels();
  const int64_t blockFrames = int64_t(m_buffer.size()) / channelCount;
  while (frames > 0) {
    int block = int(std::min(frames, blockFrames));
    Render(m_buffer.data(), block);
    m_lastSamples = size_t(block) * size_t(channelCount);
    if (m_recording)
      m_recorded.insert(m_recorded.end(), m_buffer.begin(), m_buffer.begin() + long(m_lastSamples));
    m_framesMixed += block;
    frames -= block;
  }
}

void HeadlessAudio::StartRecording(float reserveSeconds) {
  m_recording = true;
  m_recorded.clear();
  m_recorded.reserve(size_t(std::max(0.0f, reserveSeconds) * float(sampleRate())) *
                     size_t(channels()));
}

}  // namespace tl
