#pragma once

#include <array>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/object.h"

namespace tl {

class Node;

// The shared pool of audio channels for music, voices and sound effects. A request names the
// kind and the clip; the player picks a free channel, applies the kind's volume and mute and
// can fade the clip in; it stops, pauses and resumes clips with fades, which Advance moves on
// once per frame. The pool never grows: a request finding every channel busy is dropped.
class SoundPlayer {
 public:
  enum class Type { Music = 0, Voice = 1, SFX = 2 };
  // What a channel becomes when its fade-out reaches silence.
  enum class State { Current = 0, Stop = 1, Pause = 2 };

  struct AudioSourceInfo {
    Ref<AudioSource> audioSource;
    // The kind of the clip last started on the channel.
    Type type = Type::SFX;
    // The volume the channel plays at, or fades towards.
    float audioVolume = 1.0f;
    // Volume change per second; negative while fading out.
    float fadeSpeed = 0.0f;
    State nextState = State::Current;
    // A fade runs, even one of speed 0 (towards or from a volume of 0), which ends on the next
    // frame.
    bool fading = false;
  };

  // Every audio channel attached to the node, in attachment order.
  explicit SoundPlayer(const Node* node);
  explicit SoundPlayer(const std::vector<AudioSource*>& channels);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // The player created last, while it lives.
  static SoundPlayer* instance() { return s_instance; }

  AudioSource* PlayMusic(const AudioClipPtr& clip, bool loop = false, bool once = false,
                         float fadeInTime = 0) {
    return Play(Type::Music, clip, loop, once, fadeInTime);
  }
  AudioSource* PlayVoice(const AudioClipPtr& clip, bool loop = false, bool once = false,
                         float fadeInTime = 0) {
    return Play(Type::Voice, clip, loop, once, fadeInTime);
  }
  AudioSource* PlaySound(const AudioClipPtr& clip, bool loop = false, bool once = false,
                         float fadeInTime = 0) {
    return Play(Type::SFX, clip, loop, once, fadeInTime);
  }
  // Plays the clip on a pooled channel: with once, a clip already playing is not started again.
  // None when the clip is none, the kind is muted or every channel is busy.
  AudioSource* Play(Type type, const AudioClipPtr& clip, bool loop = false, bool once = false,
                    float fadeInTime = 0);
  // Plays on a channel the caller owns, outside the pool, at the effects' volume; its fades are
  // not managed.
  void PlaySound(AudioSource* channel, const AudioClipPtr& clip, bool loop = false);

  void StopMusic(float fadeOutTime = 0) { StopAll(Type::Music, fadeOutTime); }
  void StopVoices(float fadeOutTime = 0) { StopAll(Type::Voice, fadeOutTime); }
  void StopSounds(float fadeOutTime = 0) { StopAll(Type::SFX, fadeOutTime); }
  // Stops every playing channel of the kind, at once (unloading its clip) or by a fade-out.
  void StopAll(Type type, float fadeOutTime = 0);

  void MuteMusic(bool mute) { MuteAll(Type::Music, mute); }
  void MuteVoices(bool mute) { MuteAll(Type::Voice, mute); }
  void MuteSounds(bool mute) { MuteAll(Type::SFX, mute); }
  // Muting fades the kind's playing clips out over half a second; unmuting restarts nothing.
  void MuteAll(Type type, bool mute);

  bool IsAnyVoicePlaying() const { return IsAnyPlaying(Type::Voice); }
  bool IsAnyPlaying(Type type) const;

  void SetMusicVolume(float volume) { SetVolume(Type::Music, volume); }
  void SetVoicesVolume(float volume) { SetVolume(Type::Voice, volume); }
  void SetSoundsVolume(float volume) { SetVolume(Type::SFX, volume); }
  // The kind's volume (clamped to 0..1) for its channels; a running fade keeps going towards
  // the new volume.
  void SetVolume(Type type, float volume);

  // The first channel playing the clip stops, at once or by a fade-out; false when none does.
  bool Stop(const AudioClipPtr& clip, float fadeOutTime = 0);
  // The first channel holding the clip (playing or paused) pauses, at once or after a fade-out.
  bool Pause(const AudioClipPtr& clip, float fadeOutTime = 0);
  // The first channel holding the clip continues, at once or fading in from silence. A channel
  // of a muted kind stays paused (false).
  bool Resume(const AudioClipPtr& clip, float fadeInTime = 0);

  // Once per frame: moves every running fade on by the frame time.
  void Advance();

  float volume(Type type) const { return m_audioVolume[size_t(type)]; }
  bool isMuted(Type type) const { return m_audioMute[size_t(type)]; }
  const std::vector<AudioSourceInfo>& audioSources() const { return m_audioSources; }

 private:
  void StartFadeOut(AudioSourceInfo& info, AudioChannel& channel, State next, float time);

  std::vector<AudioSourceInfo> m_audioSources;
  std::array<float, 3> m_audioVolume = {1, 1, 1};
  std::array<bool, 3> m_audioMute = {false, false, false};
  static inline SoundPlayer* s_instance = nullptr;
};

// Plays on a channel outside the pool.
class Sound {
 public:
  // Loads, loops as told and plays the clip when the channel is idle, or when it is busy with
  // another clip and force is set (true). Otherwise false; a forced request without a clip that
  // does not loop stops the channel.
  static bool Play(AudioSource* channel, const AudioClipPtr& clip, bool loop = false,
                   bool force = false);
};

}  // namespace tl
