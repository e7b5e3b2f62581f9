#pragma once

#include <memory>

#include "platform/audio_channel.h"
#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"

namespace tl {

// The audio output service. It owns the mixer that every channel plays through and is
// advanced once per frame on the main thread: a device backend mixes what its queue needs to
// stay 40 to 80 ms ahead and queues it (no audio callback, no lock); the headless one mixes
// exactly the frame's worth, so clips end when their length has elapsed on the frame clock.
class AudioSystem {
 public:
  AudioSystem(int sampleRate, int channels);
  virtual ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system created last and still alive; none before one exists.
  static AudioSystem* current();

  int sampleRate() const { return m_mixer.sampleRate(); }
  int channels() const { return m_mixer.channels(); }
  AudioMixer& mixer() { return m_mixer; }

  // A new channel playing through this system's mixer.
  std::unique_ptr<AudioChannel> CreateChannel() { return std::make_unique<AudioChannel>(&m_mixer); }

  // Once per frame with the frame time.
  virtual void Advance(float deltaTime) = 0;

  // The next frames of the output (frames * channels() floats), for a backend's queue.
  void Render(float* out, int frames) { m_mixer.Mix(out, frames); }

  // How far ahead of the device a backend keeps its queue: once per frame it tops the queue up
  // to the high mark, so a frame of up to 40 ms never lets it run dry.
  static constexpr float kQueueLowSeconds = 0.040f;
  static constexpr float kQueueHighSeconds = 0.080f;
  // The frames to mix and queue now, with queuedFrames still waiting in the device's queue.
  int FramesToQueue(int queuedFrames) const;

 private:
  AudioMixer m_mixer;
};

}  // namespace tl
