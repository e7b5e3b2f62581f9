#include "platform/audio_source.h"

#include "platform/audio.h"
#include "platform/fields.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(AudioSource);

AudioSource::~AudioSource() = default;

AudioChannel& AudioSource::channel() {
  if (!m_channel) {
    AudioSystem* audio = AudioSystem::current();
    m_channel = std::make_unique<AudioChannel>(audio ? &audio->mixer() : nullptr);
    m_channel->setClip(m_clip);
    m_channel->setVolume(m_volume);
    m_channel->setMute(m_mute);
    m_channel->setLoop(m_loop);
  }
  return *m_channel;
}

// A destroyed node's memory lives on until the end of the frame; it must not be heard meanwhile.
void AudioSource::OnDestroy() {
  if (m_channel) m_channel->Stop();
}

}  // namespace tl
