#pragma once

#include <memory>

#include "platform/audio_channel.h"
#include "platform/audio_clip.h"
#include "platform/behaviour.h"

namespace tl {

// An audio channel attached to a node. Scene files configure its clip, volume, mute and loop;
// the channel itself is made on first use and plays through the current audio system.
class AudioSource : public Behaviour {
  TL_BEHAVIOUR(AudioSource)
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // The channel, with the configured clip, volume, mute and loop on first use.
  AudioChannel& channel();

  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_clip", m_clip);
    v.config("m_volume", m_volume);
    v.config("m_mute", m_mute);
    v.config("m_loop", m_loop);
  }

  AudioClipPtr m_clip;
  float m_volume = 1.0f;
  bool m_mute = false;
  bool m_loop = false;

 private:
  std::unique_ptr<AudioChannel> m_channel;
};

}  // namespace tl
