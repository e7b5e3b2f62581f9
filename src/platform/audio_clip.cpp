/*
 * Turns the bytes of a sound file into a shared clip. Loading fetches the bytes from the resource
 * store, decoding picks a reader by signature, and the result is resampled if the audio system
 * mixes at another rate. A null clip means failure throughout.
 */
#include "platform/audio_clip.h"

#include <cstring>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

// The members are declared in this order, so the frame count is taken before samples is moved
// from, and with a channel count of at least 1.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : m_name(std::move(name)),
      m_frequency(frequency),
      m_channels(channels > 0 ? channels : 1),
      m_frames(int(samples.size() / size_t(m_channels))),
      m_samples(std::move(samples)) {
  // Seven stereo values make 3 frames, so the seventh is cut.
  m_samples.resize(size_t(m_frames) * size_t(m_channels));
}

namespace {

// "Audio/EN/0/a.ogg" -> "a": clips are named like the file, without folder or extension.
std::string ClipNameOf(std::string_view fileName) {
  size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  size_t dot = fileName.find_last_of('.');
  // A leading dot is no extension: ".ogg" keeps its name rather than becoming empty.
  if (dot != std::string_view::npos && dot > 0) fileName = fileName.substr(0, dot);
  return std::string(fileName);
}

bool StartsWith(std::span<const uint8_t> bytes, const char* tag, size_t at = 0) {
  size_t n = std::strlen(tag);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

}  // namespace

AudioClipPtr DecodeAudioClip(std::span<const uint8_t> bytes, std::string_view fileName) {
  std::string error;
  AudioClipPtr clip;
  std::string name = ClipNameOf(fileName);
  // RIFF is a container for several formats, so the form type at byte 8, after the tag and a
  // 4-byte size, must match too.
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) {
    clip = DecodeWav(bytes, std::move(name), &error);
  } else if (StartsWith(bytes, "OggS")) {
    clip = DecodeVorbis(bytes, std::move(name), &error);
  } else {
    error = "neither a WAV nor an Ogg Vorbis file";
  }
  if (!clip) {
    Log::Error("Cannot read audio clip %.*s: %s", int(fileName.size()), fileName.data(),
               error.c_str());
  }
  return clip;
}

AudioClipPtr LoadAudioClip(std::string_view path) {
  if (!Platform::Installed() || !Platform::Get().resources) return nullptr;
  std::string found;
  auto bytes = Platform::Get().resources->LoadBytes(path, {".ogg", ".wav"}, &found);
  if (!bytes) return nullptr;
  AudioClipPtr clip = DecodeAudioClip(*bytes, found.empty() ? std::string(path) : found);
  const AudioSystem* audio = Platform::Get().audio.get();
  // At equal rates a channel steps exactly one clip frame per output frame; 22050 Hz into 44100
  // would step 0.5 and interpolate. Without an audio system the clip keeps its own rate.
  if (clip && audio && audio->sampleRate() != clip->frequency())
    clip = ResampleClip(*clip, audio->sampleRate());
  return clip;
}

AudioClipPtr AudioClip::LoadResource(std::string_view path) {
  return LoadAudioClip(path);
}

}  // namespace tl
