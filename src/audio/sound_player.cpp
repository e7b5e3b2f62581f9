/*
 * Plays clips on a fixed set of channels and fades them without any timer of its own. Play finds a
 * channel that is not playing, or the one already playing the clip, and writes a target volume and
 * a signed speed into its pool entry. Stopping, pausing and resuming rewrite the same entry, so a
 * later request takes over a running fade. Advance has to run each frame: it moves the volumes
 * and, when a fade-out reaches zero, pauses the channel or unloads its clip. Volume and mute are
 * kept per kind and indexed by Type.
 */
#include "audio/sound_player.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/time.h"
#include "platform/ui/selectable.h"

namespace tl {

namespace {

// About -80 dB: inaudible, and far above float rounding.
constexpr float kFadeEpsilon = 1e-4f;

// Dropping the clip as well as stopping matters to Pause and Resume, which find a channel by the
// clip it holds: a stopped clip can no longer be resumed.
void Unload(AudioChannel& channel) {
  channel.Stop();
  channel.setClip(nullptr);
}

void Start(AudioChannel& channel, const AudioClipPtr& clip, bool loop) {
  channel.setClip(clip);
  channel.setLoop(loop);
  channel.Play();
}

// A null node gives an empty list, hence a player with no channels whose Play returns null.
std::vector<AudioSource*> ChannelsOf(const Node* node) {
  std::vector<AudioSource*> channels;
  if (node) node->GetBehaviours(channels);
  return channels;
}

}  // namespace

SoundPlayer::SoundPlayer(const Node* node) : SoundPlayer(ChannelsOf(node)) {}

// Null entries are left out, and the rest keep the caller's order, which is the order every search
// of the pool follows. The volume read here serves until the channel is first used by Play or its
// kind's volume changes.
SoundPlayer::SoundPlayer(const std::vector<AudioSource*>& channels) {
  m_audioSources.reserve(channels.size());
  for (AudioSource* source : channels) {
    if (!source) continue;
    AudioSourceInfo info;
    info.audioSource = source;
    info.audioVolume = source->channel().volume();
    m_audioSources.push_back(std::move(info));
  }
  s_instance = this;
  // Controls click as effects do, so muting effects mutes them.
  Selectable::SetClickPlayer([](const AudioClipPtr& clip) {
    if (SoundPlayer* p = instance()) p->PlaySound(clip);
  });
}

// With two players alive, the later one owns the instance and the click handler. Destroying the
// earlier one must leave both alone, hence the test.
SoundPlayer::~SoundPlayer() {
  if (s_instance == this) {
    s_instance = nullptr;
    Selectable::SetClickPlayer(nullptr);
  }
}

// One pass over the pool looks both for the clip already playing (with once) and for a channel to
// use. The first channel not playing is the fallback, and a later one that still holds this clip
// replaces it.
AudioSource* SoundPlayer::Play(Type type, const AudioClipPtr& clip, bool loop, bool once,
                               float fadeInTime) {
  if (!clip || m_audioMute[size_t(type)]) return nullptr;
  AudioSourceInfo* candidate = nullptr;
  for (AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (!source) continue;
    AudioChannel& channel = source->channel();
    if (channel.isPlaying()) {
      if (!once || channel.clip() != clip) continue;
      if (info.fadeSpeed >= 0) return source;  // already playing: not started again
      if (!channel.loop()) continue;           // a one-shot fading out is left to end
      // A loop on its way out fades back in.
      info.nextState = State::Current;
      // The fade flag is still set from the fade-out, so the volume climbs from where it stands,
      // not from zero. With a target of 0.8 and 2 seconds the speed is 0.4 per second, and a
      // channel caught at 0.2 is back after 1.5 seconds.
      if (fadeInTime > 0) {
        info.fadeSpeed = info.audioVolume / fadeInTime;
      } else {
        info.fadeSpeed = 0;
        info.fading = false;
        channel.setVolume(info.audioVolume);
      }
      return source;
    }
    // Idle, or paused: a channel that last held this clip is preferred.
    if (!candidate || channel.clip() == clip) candidate = &info;
  }
  if (!candidate) return nullptr;

  AudioSource* source = candidate->audioSource.get();
  AudioChannel& channel = source->channel();
  candidate->type = type;
  candidate->nextState = State::Current;
  // The entry may last have served another kind, so its target is taken afresh from the requested
  // kind.
  candidate->audioVolume = m_audioVolume[size_t(type)];
  if (fadeInTime <= 0) {
    candidate->fadeSpeed = 0;
    candidate->fading = false;
    channel.setVolume(candidate->audioVolume);
  } else {
    candidate->fadeSpeed = candidate->audioVolume / fadeInTime;
    candidate->fading = true;
    // Silenced before Start, so that no full-volume sound is heard ahead of the first Advance.
    channel.setVolume(0);
  }
  Start(channel, clip, loop);
  return source;
}

// The volume is set once, at the start; as the channel has no pool entry, a later SetVolume or
// MuteAll does not reach it.
void SoundPlayer::PlaySound(AudioSource* channel, const AudioClipPtr& clip, bool loop) {
  if (!channel || !clip || m_audioMute[size_t(Type::SFX)]) return;
  AudioChannel& c = channel->channel();
  c.setVolume(m_audioVolume[size_t(Type::SFX)]);
  Start(c, clip, loop);
}

// The speed comes from the target volume, not the current one, so a channel that is below its
// target falls silent sooner than the given time. At a target of 0.8 and 2 seconds it is -0.4 per
// second; a channel at 0.4 needs only 1 second.
void SoundPlayer::StartFadeOut(AudioSourceInfo& info, AudioChannel& channel, State next,
                               float time) {
  if (time <= 0) {
    info.fadeSpeed = 0;
    info.fading = false;
    if (next == State::Pause)
      channel.Pause();
    else
      Unload(channel);
    return;
  }
  info.nextState = next;
  info.fadeSpeed = -(info.audioVolume / time);
  info.fading = true;
}

void SoundPlayer::StopAll(Type type, float fadeOutTime) {
  for (AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (!source || info.type != type || !source->channel().isPlaying()) continue;
    StartFadeOut(info, source->channel(), State::Stop, fadeOutTime);
  }
}

void SoundPlayer::MuteAll(Type type, bool mute) {
  // Repeating the current setting must not restart the half-second fade.
  if (m_audioMute[size_t(type)] == mute) return;
  m_audioMute[size_t(type)] = mute;
  if (mute) StopAll(type, 0.5f);
}

// A clip that is fading out still counts as playing until Advance reaches silence.
bool SoundPlayer::IsAnyPlaying(Type type) const {
  for (const AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (source && info.type == type && source->channel().isPlaying()) return true;
  }
  return false;
}

void SoundPlayer::SetVolume(Type type, float volume) {
  // NaN and both infinities become 0, because clamp would let NaN through to the channels.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (m_audioVolume[size_t(type)] == volume) return;
  m_audioVolume[size_t(type)] = volume;
  for (AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (!source || info.type != type) continue;
    info.audioVolume = volume;
    // A fading channel is left to Advance, which reads the new target on its next step; the fade's
    // speed stays as it was.
    if (!info.fading) source->channel().setVolume(volume);
  }
}

bool SoundPlayer::Stop(const AudioClipPtr& clip, float fadeOutTime) {
  if (!clip) return false;
  for (AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (!source) continue;
    AudioChannel& channel = source->channel();
    if (!channel.isPlaying() || channel.clip() != clip) continue;
    StartFadeOut(info, channel, State::Stop, fadeOutTime);
    return true;
  }
  return false;
}

bool SoundPlayer::Pause(const AudioClipPtr& clip, float fadeOutTime) {
  if (!clip) return false;
  for (AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (!source) continue;
    AudioChannel& channel = source->channel();
    if (channel.clip() != clip || !(channel.isPlaying() || channel.isPaused())) continue;
    channel.UnPause();
    StartFadeOut(info, channel, State::Pause, fadeOutTime);
    return true;
  }
  return false;
}

bool SoundPlayer::Resume(const AudioClipPtr& clip, float fadeInTime) {
  if (!clip) return false;
  for (AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (!source) continue;
    AudioChannel& channel = source->channel();
    if (channel.clip() != clip) continue;
    // Muting only stops what is playing; a paused clip of a muted kind must stay silent.
    if (m_audioMute[size_t(info.type)]) return false;
    channel.UnPause();
    if (fadeInTime > 0) {
      channel.setVolume(0);
      info.fadeSpeed = info.audioVolume / fadeInTime;
      info.fading = true;
    } else {
      // A fade-out that ended in a pause left the channel at volume 0, so the target has to be
      // restored. SetVolume keeps that target current for paused channels too.
      channel.setVolume(info.audioVolume);
      info.fadeSpeed = 0;
      info.fading = false;
    }
    return true;
  }
  return false;
}

void SoundPlayer::Advance() {
  const float dt = Time::deltaTime();
  for (AudioSourceInfo& info : m_audioSources) {
    AudioSource* source = info.audioSource.get();
    if (!source || !info.fading) continue;
    AudioChannel& channel = source->channel();
    if (!channel.isPlaying()) continue;
    // The starting target comes from the channel itself; clamp needs an upper bound that is not
    // below its lower one.
    const float target = std::max(0.0f, info.audioVolume);
    float volume = std::clamp(channel.volume() + info.fadeSpeed * dt, 0.0f, target);
    // Frame times do not add up exactly: a fade that lands within rounding of its end is done.
    if (volume < kFadeEpsilon) volume = 0;
    if (volume > target - kFadeEpsilon) volume = target;
    channel.setVolume(volume);
    if (volume <= 0) {
      info.fadeSpeed = 0;
      info.fading = false;
      if (info.nextState == State::Pause)
        channel.Pause();
      else
        Unload(channel);
    } else if (volume >= info.audioVolume) {
      info.fadeSpeed = 0;
      info.fading = false;
    }
  }
}

bool Sound::Play(AudioSource* channel, const AudioClipPtr& clip, bool loop, bool force) {
  if (!channel) return false;
  AudioChannel& c = channel->channel();
  // Forcing the clip that is already playing leaves it running, so a repeated request does not
  // restart it.
  if (clip && (!c.isPlaying() || (force && c.clip() != clip))) {
    Start(c, clip, loop);
    return true;
  }
  if (!clip && force && !loop) c.Stop();
  return false;
}

}  // namespace tl
