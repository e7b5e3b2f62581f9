#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio.h"

namespace tl {

// Audio for tests and scripted runs: each frame mixes exactly the frame time's worth of output
// (as a device would consume it) and keeps it for inspection instead of playing it.
class HeadlessAudio : public AudioSystem {
 public:
  explicit HeadlessAudio(int sampleRate = 48000, int channels = 2);

  void Advance(float deltaTime) override;

  // The interleaved samples mixed by the last Advance.
  std::span<const float> lastMix() const { return {m_buffer.data(), m_lastSamples}; }
  int64_t framesMixed() const { return m_framesMixed; }

  // Keeps every sample mixed from now on, reserving room for the given seconds.
  void StartRecording(float reserveSeconds = 1.0f);
  void StopRecording() { m_recording = false; }
  const std::vector<float>& recorded() const { return m_recorded; }

 private:
  std::vector<float> m_buffer;
  size_t m_lastSamples = 0;
  double m_pendingFrames = 0;
  int64_t m_framesMixed = 0;
  bool m_recording = false;
  std::vector<float> m_recorded;
};

}  // namespace tl
