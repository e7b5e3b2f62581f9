#include "platform/audio_clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/audio.h"
#include "platform/audio_stream.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : m_name(std::move(name)),
      m_frequency(frequency),
      m_channels(channels > 0 ? channels : 1),
      m_frames(int(samples.size() / size_t(m_channels))),
      m_samples(std::move(samples)) {
  m_samples.resize(size_t(m_frames) * size_t(m_channels));
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> file,
                     const AudioStream& opened)
    : m_name(std::move(name)),
      m_frequency(opened.frequency()),
      m_channels(opened.channels()),
      m_frames(int(std::min<int64_t>(opened.frames(), INT_MAX))),
      m_file(std::move(file)) {}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
  if (!m_file) return nullptr;
  std::unique_ptr<AudioStream> stream = OpenAudioStream(*m_file, nullptr);
  if (stream) stream->keepAlive = m_file;
  return stream;
}

namespace {
std::vector<int16_t> ToSamples16(const std::vector<float>& values) {
  std::vector<int16_t> samples(values.size());
  for (size_t i = 0; i < values.size(); ++i) samples[i] = ToSample16(values[i]);
  return samples;
}
}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels,
                     const std::vector<float>& samples)
    : AudioClip(std::move(name), frequency, channels, ToSamples16(samples)) {}

AudioClipPtr DecodeStream(AudioStream& stream, std::string name, size_t maxSamples,
                          std::string* error) {
  auto fail = [&](const char* why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  std::vector<int16_t> samples;
  // The stated length is only a hint, which a damaged file may inflate: room beyond a few MB
  // is made as the samples come.
  const size_t stated = size_t(stream.frames()) * size_t(stream.channels());
  samples.reserve(std::min({stated, maxSamples, size_t(1) << 20}));
  for (;;) {
    std::span<const int16_t> block = stream.Next(AudioStream::kBlockFrames);
    if (block.empty()) break;
    if (samples.size() + block.size() > maxSamples) return fail("clip is too long");
    samples.insert(samples.end(), block.begin(), block.end());
  }
  if (const char* why = stream.failure()) return fail(why);
  if (samples.empty()) return fail("holds no samples");
  return std::make_shared<AudioClip>(std::move(name), stream.frequency(), stream.channels(),
                                     std::move(samples));
}

int16_t ToSample16(float value) {
  if (!(value == value)) return 0;
  return int16_t(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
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

}  // namespace

AudioClipPtr DecodeAudioClip(std::span<const uint8_t> bytes, std::string_view fileName) {
  std::string error;
  AudioClipPtr clip;
  std::string name = ClipNameOf(fileName);
  if (IsWavFile(bytes)) {
    clip = DecodeWav(bytes, std::move(name), &error);
  } else if (IsOggFile(bytes)) {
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

// Clips at least this long (music) are played from their file's bytes instead of being decoded
// whole: a screen's music then costs its file and a block, and loading it decodes nothing.
constexpr int kStreamedSeconds = 4;

// Streams give their frames as they are, so only a clip at the mixer's own rate is streamed.
bool PlaysStreamed(const AudioStream& stream, int rate) {
  return rate > 0 && stream.frequency() == rate &&
         stream.frames() >= int64_t(kStreamedSeconds) * rate;
}

AudioClipPtr DecodeResource(ResourceStore& store, std::string_view path, int rate) {
  std::string found;
  auto bytes = store.LoadBytes(path, {".ogg", ".wav"}, &found);
  if (!bytes) return nullptr;
  const std::string fileName = found.empty() ? std::string(path) : found;
  auto file = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  if (std::unique_ptr<AudioStream> stream = OpenAudioStream(*file, nullptr))
    if (PlaysStreamed(*stream, rate))
      return std::make_shared<AudioClip>(ClipNameOf(fileName), std::move(file), *stream);
  AudioClipPtr clip = DecodeAudioClip(*file, fileName);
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
  // Scenes may be loaded on another thread than the one playing them.
  using Key = std::tuple<uint64_t, int, std::string>;
  static std::map<Key, std::weak_ptr<const AudioClip>, std::less<>> shared;
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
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
  return bytes && (IsWavFile(*bytes) || IsOggFile(*bytes));
}

AudioClipPtr AudioClip::LoadResource(std::string_view path) {
  return LoadAudioClip(path);
}

}  // namespace tl
