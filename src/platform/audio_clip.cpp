#include "platform/audio_clip.h"

#include <cstring>
#include <map>
#include <tuple>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : m_name(std::move(name)),
      m_frequency(frequency),
      m_channels(channels > 0 ? channels : 1),
      m_frames(int(samples.size() / size_t(m_channels))),
      m_samples(std::move(samples)) {
  m_samples.resize(size_t(m_frames) * size_t(m_channels));
}

namespace {

// "Audio/EN/0/a.ogg" -> "a": clips are named like the file, without folder or extension.
std::string ClipNameOf(std::string_view fileName) {
  size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  size_t dot = fileName.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) fileName = fileName.substr(0, dot);
  return std::string(fileName);
}

bool StartsWith(std::span<const uint8_t> bytes, const char* tag, size_t at = 0) {
  size_t n = std::strlen(tag);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

bool IsWav(std::span<const uint8_t> bytes) {
  return StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8);
}

bool IsOgg(std::span<const uint8_t> bytes) {
  return StartsWith(bytes, "OggS");
}

}  // namespace

AudioClipPtr DecodeAudioClip(std::span<const uint8_t> bytes, std::string_view fileName) {
  std::string error;
  AudioClipPtr clip;
  std::string name = ClipNameOf(fileName);
  if (IsWav(bytes)) {
    clip = DecodeWav(bytes, std::move(name), &error);
  } else if (IsOgg(bytes)) {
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

namespace {

AudioClipPtr DecodeResource(ResourceStore& store, std::string_view path, int rate) {
  std::string found;
  auto bytes = store.LoadBytes(path, {".ogg", ".wav"}, &found);
  if (!bytes) return nullptr;
  AudioClipPtr clip = DecodeAudioClip(*bytes, found.empty() ? std::string(path) : found);
  if (clip && rate > 0 && rate != clip->frequency()) clip = ResampleClip(*clip, rate);
  return clip;
}

}  // namespace

AudioClipPtr LoadAudioClip(std::string_view path) {
  if (!Platform::Installed() || !Platform::Get().resources) return nullptr;
  ResourceStore& store = *Platform::Get().resources;
  const AudioSystem* audio = Platform::Get().audio.get();
  const int rate = audio ? audio->sampleRate() : 0;
  // A clip named by several parts of a scene is decoded once and shared while anyone holds it
  // (clips never change); one that nobody holds any more is freed and decoded again when next
  // asked for. The store and the rate are part of the key: the same path under another assets
  // folder or mixed at another rate is another clip.
  using Key = std::tuple<uint64_t, int, std::string>;
  static std::map<Key, std::weak_ptr<const AudioClip>, std::less<>> shared;
  Key key{store.serial(), rate, std::string(path)};
  auto it = shared.find(key);
  if (it != shared.end())
    if (AudioClipPtr clip = it->second.lock()) return clip;
  AudioClipPtr clip = DecodeResource(store, path, rate);
  if (clip) shared.insert_or_assign(std::move(key), clip);
  return clip;
}

bool AudioClipFileExists(std::string_view path) {
  if (!Platform::Installed() || !Platform::Get().resources) return false;
  const auto bytes = Platform::Get().resources->LoadBytes(path, {".ogg", ".wav"});
  return bytes && (IsWav(*bytes) || IsOgg(*bytes));
}

AudioClipPtr AudioClip::LoadResource(std::string_view path) {
  return LoadAudioClip(path);
}

}  // namespace tl
