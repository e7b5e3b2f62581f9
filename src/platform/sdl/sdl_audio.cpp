#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace tl {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines on standard error when it finds no sound card, before SDL can
// report the failure (which the app logs once). The library is SDL's to load; when it is
// there, its printer is replaced with one that prints nothing. The handle stays open for the
// life of the process, as SDL's own does.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(&IgnoreAlsaMessage);
}
#else
void QuietAlsa() {}
#endif

}  // namespace

SdlAudio::SdlAudio(uint32_t device, int sampleRate, int channels)
    : AudioSystem(sampleRate, channels), m_device(device) {
  // Room for the whole lead, so a top-up is mixed in one block.
  size_t frames = size_t(std::ceil(kQueueHighSeconds * float(sampleRate))) + 1;
  m_buffer.resize(frames * size_t(channels));
}

SdlAudio::~SdlAudio() {
  if (m_device) SDL_CloseAudioDevice(m_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::DriverName() {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = nullptr;  // queued from the main thread
  // Rate and channel count may follow the device; the mixer renders at what we got.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!dev) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (have.channels < 1 || have.channels > 8 || have.freq < 8000) {
    SDL_CloseAudioDevice(dev);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (error) *error = "unusable audio format";
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio(dev, have.freq, have.channels));
  SDL_PauseAudioDevice(dev, 0);
  return a;
}

int SdlAudio::queuedFrames() const {
  uint32_t bytes = SDL_GetQueuedAudioSize(m_device);
  return int(bytes / (sizeof(float) * size_t(channels())));
}

void SdlAudio::Advance(float) {
  // The device consumes in real time whatever the frame clock does, so the lead is measured
  // on the queue itself and topped up every frame.
  int frames = FramesToQueue(queuedFrames());
  frames = std::min(frames, int(m_buffer.size() / size_t(channels())));
  if (frames <= 0) return;
  Render(m_buffer.data(), frames);
  SDL_QueueAudio(m_device, m_buffer.data(),
                 uint32_t(size_t(frames) * size_t(channels()) * sizeof(float)));
  m_framesQueued += frames;
}

}  // namespace tl
