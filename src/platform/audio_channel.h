#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_stream.h"

namespace tl {

class AudioMixer;

// One voice of the audio output: a clip with its volume, mute, loop flag and play position.
// The mixer it is added to advances it; a channel that is not in a mixer never moves on.
class AudioChannel {
 public:
  // Adds the channel to the mixer (none: a channel that is never heard).
  explicit AudioChannel(AudioMixer* mixer = nullptr);
  ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  const AudioClipPtr& clip() const { return m_clip; }
  // Loading a clip (or none) stops the channel and rewinds it.
  void setClip(AudioClipPtr clip);
  float volume() const { return m_volume; }
  void setVolume(float volume);  // clamped to 0..1
  bool mute() const { return m_mute; }
  void setMute(bool mute) { m_mute = mute; }
  bool loop() const { return m_loop; }
  void setLoop(bool loop) { m_loop = loop; }

  // Starts the loaded clip from its beginning; nothing without a clip.
  void Play();
  // Stops and rewinds; the clip stays loaded.
  void Stop();
  // Holds the position; only a playing channel pauses.
  void Pause();
  // Continues a paused channel where it stopped; nothing for a channel that is not paused.
  void UnPause();
  // Playing and not paused. A clip that is not looping stops by itself at its end.
  bool isPlaying() const { return m_state == State::Playing; }
  bool isPaused() const { return m_state == State::Paused; }

  // Play position in seconds and in frames of the clip.
  float time() const;
  void setTime(float seconds);
  int timeSamples() const { return int(m_position); }

  AudioMixer* mixer() const { return m_mixer; }

  // Adds this channel's next frames to out (interleaved, outChannels per frame, at outRate),
  // resampled and mapped to the output's channels, and advances the position. The volume moves
  // linearly from the last block's to the current one, so stepped fades do not crackle; a sound
  // cut off while audible (stop, pause, another clip) is faded out over a few milliseconds.
  void MixInto(float* out, int frames, int outChannels, int outRate);

  // The release after a cut-off, in seconds.
  static constexpr float kReleaseTime = 0.005f;

 private:
  friend class AudioMixer;
  enum class State { Stopped, Playing, Paused };

  // A stream reading a streamed clip, and the frame it gives next (-1: not known).
  struct Cursor {
    std::unique_ptr<AudioStream> stream;
    int64_t next = -1;
  };

  float Gain() const { return m_mute ? 0.0f : m_volume; }
  void AdvanceSilently(double step, int frames);
  // Keeps what is sounding now playing out as the release.
  void Release();
  int ReleaseFrames() const;
  // A stream for a streamed clip, made here rather than while mixing (mixing allocates nothing).
  void OpenCursor();
  // Brings the cursor to the play position; false without one.
  bool SyncCursor();
  // Mixes the streamed clip from the cursor (none: only moves on). False when it ran out.
  bool RenderStreamed(float gain, float gainStep, float* out, int frames, int outChannels);
  void MixTail(float* out, int frames, int outChannels, int outRate);

  // The sound that was cut off, fading out from where it was. A streamed clip's tail is its next
  // frames, copied (the cursor stays where the clip was cut off, to go on from there).
  struct Tail {
    AudioClipPtr clip;
    // The frames of a streamed clip's tail (its capacity is kept for the next); unused when
    // fromStream is false.
    std::vector<int16_t> streamed;
    bool fromStream = false;
    double position = 0;
    float gain = 0;
    bool loop = false;
    int remaining = 0;
    int length = 0;
  };

  AudioMixer* m_mixer;
  AudioClipPtr m_clip;
  float m_volume = 1.0f;
  bool m_mute = false;
  bool m_loop = false;
  State m_state = State::Stopped;
  // In frames of the clip; fractional when the clip's rate differs from the output's.
  double m_position = 0;
  // The gain the last mixed block ended with; a sound just started begins at its own level.
  float m_mixedGain = 0;
  bool m_started = false;
  // Reads m_clip when it is streamed (else empty); it is brought to m_position when mixed.
  Cursor m_cursor;
  Tail m_tail;
};

}  // namespace tl
