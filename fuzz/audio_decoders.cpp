// Audio clips come from the assembled app and may be damaged: any bytes must give a clip or an
// error, never a crash, a hang or an allocation beyond what the bytes can justify.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "platform/audio_clip.h"
#include "platform/log.h"

namespace {

void Check(const tl::AudioClipPtr& clip, const std::string& error) {
  if (!clip) {
    if (error.empty()) std::abort();  // a failure must say why
    return;
  }
  if (clip->samples() <= 0 || clip->channels() < 1 || clip->frequency() < 1 || !clip->data())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (tl::Log::SetEcho(false), true);
  (void)quiet;
  std::span<const uint8_t> bytes(data, size);
  // Each input goes to the decoder the app would choose by its first bytes, as
  // DecodeAudioClip does: the Vorbis decoder costs far more than the WAV one even to refuse a
  // file, so running both on every input would spend most runs on refusals.
  std::string error;
  const bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
  Check(ogg ? tl::DecodeVorbis(bytes, "fuzz", &error) : tl::DecodeWav(bytes, "fuzz", &error),
        error);
  return 0;
}
