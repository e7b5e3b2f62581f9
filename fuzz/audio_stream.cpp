// Music plays from its file a block at a time, looping by reading it again: any bytes must open
// or be refused with a reason, read to an end without a crash or a hang, and give the same
// frames after a rewind as from the opening (what a seamless loop relies on).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/audio_stream.h"
#include "platform/log.h"

namespace {

// Enough for every real clip's first seconds; a few bytes of Vorbis can claim hours.
constexpr size_t kMaxFrames = size_t(1) << 18;

std::vector<int16_t> ReadSome(tl::AudioStream& stream, int block) {
  std::vector<int16_t> frames;
  for (size_t got = 0; got < kMaxFrames;) {
    const size_t ahead = stream.Peek(block).size();
    std::span<const int16_t> next = stream.Next(block);
    if (next.size() > ahead || (ahead > 0 && next.empty())) std::abort();
    if (next.empty()) break;
    if (next.size() % size_t(stream.channels()) != 0) std::abort();
    frames.insert(frames.end(), next.begin(), next.end());
    got += next.size() / size_t(stream.channels());
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (tl::Log::SetEcho(false), true);
  (void)quiet;
  std::string error;
  std::unique_ptr<tl::AudioStream> stream = tl::OpenAudioStream({data, size}, &error);
  if (!stream) {
    if (error.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  if (stream->channels() < 1 || stream->channels() > tl::AudioStream::kMaxChannels ||
      stream->frequency() < 1)
    std::abort();
  const int block = 1 + int(size % tl::AudioStream::kBlockFrames);
  const std::vector<int16_t> first = ReadSome(*stream, tl::AudioStream::kBlockFrames);
  stream->Rewind();
  const std::vector<int16_t> again = ReadSome(*stream, block);
  const size_t n = std::min(first.size(), again.size());
  if (!std::equal(first.begin(), first.begin() + long(n), again.begin())) std::abort();
  return 0;
}
