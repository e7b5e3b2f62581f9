#include "platform/audio.h"

namespace tl {

AudioSystem::AudioSystem(int sampleRate, int channels)
    : m_mixer(sampleRate, channels), m_previous(s_current) {
  s_current = this;
}

AudioSystem::~AudioSystem() {
  if (s_current == this) s_current = m_previous;
}

}  // namespace tl
