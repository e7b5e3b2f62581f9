#include "platform/audio.h"

#include <algorithm>
#include <vector>

namespace tl {

namespace {
// Every live system in order of creation; they may end in any order.
std::vector<AudioSystem*>& Systems() {
  static std::vector<AudioSystem*> systems;
  return systems;
}
}  // namespace

AudioSystem::AudioSystem(int sampleRate, int channels) : m_mixer(sampleRate, channels) {
  Systems().push_back(this);
}

AudioSystem::~AudioSystem() {
  auto& systems = Systems();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

int AudioSystem::FramesToQueue(int queuedFrames) const {
  int high = int(kQueueHighSeconds * float(sampleRate()));
  return std::max(0, high - std::max(0, queuedFrames));
}

AudioSystem* AudioSystem::current() {
  return Systems().empty() ? nullptr : Systems().back();
}

}  // namespace tl
