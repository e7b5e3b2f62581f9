// The art's kind of PNG file has a decoder of its own in front of the general one: any bytes
// must decode or be refused without a crash or an allocation past the header's size, and a
// picture it accepts must be the general decoder's, byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/fast_png_decoder.h"
#include "platform/texture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  // As in the app, the chunks are walked first: files with a chunk past the end or an empty
  // picture data chunk are refused before either decoder reads them.
  if (size < 8 || !tl::Texture::PngChunkFault(file).empty()) return 0;
  if (!tl::FastPngDecoder::Decode(file, tl::Texture::kMaxSide, &w, &h, &pixels)) return 0;
  // Accepted, so its picture data inflates to no more than its header gives: the general
  // decoder may read it unbounded.
  int gw = 0, gh = 0, channels = 0;
  stbi_uc* general = stbi_load_from_memory(data, int(size), &gw, &gh, &channels, 4);
  if (!general || gw != w || gh != h ||
      !std::equal(pixels.begin(), pixels.end(), general, general + size_t(gw) * size_t(gh) * 4))
    std::abort();
  stbi_image_free(general);
  return 0;
}
