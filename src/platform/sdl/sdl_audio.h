#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace tl {

// The audio device fed from the main thread: each frame mixes what the device's queue needs to
// hold 40 to 80 ms of sound and queues it (no callback, no lock).
class SdlAudio : public AudioSystem {
 public:
  ~SdlAudio() override;
  // Starts SDL's audio and opens the default device; none with the reason when none opens.
  static std::unique_ptr<SdlAudio> Open(std::string* error);
  // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy").
  static std::string DriverName();

  void Advance(float deltaTime) override;

  // Frames of sound waiting in the device's queue.
  int queuedFrames() const;
  int64_t framesQueued() const { return m_framesQueued; }

 private:
  SdlAudio(uint32_t device, int sampleRate, int channels);
  uint32_t m_device;
  std::vector<float> m_buffer;
  int64_t m_framesQueued = 0;
};

}  // namespace tl
