#include "platform/fast_png_decoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>  // the inflater only; its implementation is in texture.cpp
#pragma GCC diagnostic pop

namespace tl {

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool Is(const uint8_t* type, const char* name) {
  return std::memcmp(type, name, 4) == 0;
}

// What the chunks say, for a file this decoder takes; false for any other.
struct Layout {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> data;  // the picture data chunks, joined
};

bool ReadHeader(const uint8_t* d, uint32_t length, int maxSide, Layout* out) {
  if (length != 13) return false;
  const uint32_t w = BigEndian32(d), h = BigEndian32(d + 4);
  const uint8_t depth = d[8], colour = d[9], compression = d[10], filter = d[11], interlace = d[12];
  if (w == 0 || h == 0 || w > uint32_t(maxSide) || h > uint32_t(maxSide)) return false;
  if (depth != 8 || (colour != 2 && colour != 6) || compression || filter || interlace)
    return false;
  out->width = int(w);
  out->height = int(h);
  out->channels = colour == 6 ? 4 : 3;
  return true;
}

bool ReadChunks(const std::vector<uint8_t>& file, int maxSide, Layout* out) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return false;
  size_t at = 8;
  bool header = false, end = false;
  while (!end && file.size() - at >= 12) {
    const uint32_t length = BigEndian32(&file[at]);
    if (length > file.size() - at - 12) return false;
    const uint8_t* type = &file[at + 4];
    const uint8_t* d = &file[at + 8];
    if (!header) {
      // The header comes first, once.
      if (!Is(type, "IHDR") || !ReadHeader(d, length, maxSide, out)) return false;
      header = true;
    } else if (Is(type, "IDAT")) {
      out->data.insert(out->data.end(), d, d + length);
    } else if (Is(type, "IEND")) {
      end = true;
    } else if ((type[0] & 0x20) == 0 || Is(type, "tRNS")) {
      // A critical chunk other than these (a palette, a second header) or a transparent
      // colour changes what the pixels are: the general decoder knows what to do.
      return false;
    }
    at += size_t(length) + 12;
  }
  return header && end && !out->data.empty();
}

#if defined(__SSE2__)
// The Paeth filter for pixels of N (3 or 4) channels, the channels side by side in 16-bit
// lanes: the same choice as PaethPredictor, made for all of a pixel's channels at once.
template <int N>
void PaethRowSideBySide(uint8_t* cur, const uint8_t* prior, size_t stride) {
  const __m128i zero = _mm_setzero_si128();
  auto pixel = [](const uint8_t* p) {
    int32_t v = 0;
    std::memcpy(&v, p, N);
    return _mm_cvtsi32_si128(v);
  };
  auto widen = [&](const uint8_t* p) { return _mm_unpacklo_epi8(pixel(p), zero); };
  auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
  auto pick = [](__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
  };
  __m128i a = zero, c = zero;
  for (size_t i = 0; i < stride; i += N) {
    const __m128i b = widen(prior + i);
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
    const __m128i ab = pick(_mm_cmpgt_epi16(pa, pb), b, a);
    const __m128i predicted = pick(_mm_cmpgt_epi16(_mm_min_epi16(pa, pb), pc), c, ab);
    const __m128i out = _mm_add_epi8(_mm_packus_epi16(predicted, zero), pixel(cur + i));
    const int32_t plain = _mm_cvtsi128_si32(out);
    std::memcpy(cur + i, &plain, N);
    a = _mm_unpacklo_epi8(out, zero);
    c = b;
  }
}
#endif

template <int N>
void UnfilterRow(uint8_t filter, uint8_t* cur, const uint8_t* prior, size_t stride) {
  switch (filter) {
    case 1:
      for (size_t i = N; i < stride; ++i) cur[i] = uint8_t(cur[i] + cur[i - N]);
      break;
    case 2:
      for (size_t i = 0; i < stride; ++i) cur[i] = uint8_t(cur[i] + prior[i]);
      break;
    case 3:
      for (size_t i = 0; i < N; ++i) cur[i] = uint8_t(cur[i] + (prior[i] >> 1));
      for (size_t i = N; i < stride; ++i) cur[i] = uint8_t(cur[i] + ((prior[i] + cur[i - N]) >> 1));
      break;
    case 4:
#if defined(__SSE2__)
      PaethRowSideBySide<N>(cur, prior, stride);
#else
      for (size_t i = 0; i < N; ++i) cur[i] = uint8_t(cur[i] + prior[i]);
      for (size_t i = N; i < stride; ++i)
        cur[i] =
            uint8_t(cur[i] + FastPngDecoder::PaethPredictor(cur[i - N], prior[i], prior[i - N]));
#endif
      break;
    default:
      break;  // none
  }
}

template <int N>
bool UnfilterRows(uint8_t* rows, int height, size_t stride) {
  // The row above the first is zeros, which makes each filter's first-row form its own.
  const std::vector<uint8_t> zeros(stride, 0);
  const uint8_t* prior = zeros.data();
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows + size_t(y) * (stride + 1);
    if (row[0] > 4) return false;
    UnfilterRow<N>(row[0], row + 1, prior, stride);
    prior = row + 1;
  }
  return true;
}

}  // namespace

int FastPngDecoder::PaethPredictor(int a, int b, int c) {
  // p = a + b - c; pa, pb and pc are its distances to a, b and c.
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int ab = pa <= pb ? a : b;
  const int abDistance = pa <= pb ? pa : pb;
  return abDistance <= pc ? ab : c;
}

bool FastPngDecoder::Unfilter(uint8_t* rows, int height, size_t stride, int channels) {
  return channels == 4 ? UnfilterRows<4>(rows, height, stride)
                       : UnfilterRows<3>(rows, height, stride);
}

bool FastPngDecoder::Decode(const std::vector<uint8_t>& file, int maxSide, int* width, int* height,
                            std::vector<uint8_t>* pixels) {
  Layout layout;
  if (file.size() > size_t(INT32_MAX) || !ReadChunks(file, maxSide, &layout)) return false;
  const size_t stride = size_t(layout.width) * size_t(layout.channels);
  const size_t expected = (stride + 1) * size_t(layout.height);
  if (expected > size_t(INT32_MAX) || layout.data.size() > size_t(INT32_MAX)) return false;
  // Inflated into exactly the rows the header gives, so a stream that would inflate to more (a
  // few bytes after the last row, which the general decoder allows, or gigabytes from a small
  // file) stops here; the buffer is left unwritten until inflated into, so a header claiming a
  // large picture over little data costs address space, not memory.
  std::unique_ptr<uint8_t[]> inflated(new uint8_t[expected]);
  const int inflatedLength = stbi_zlib_decode_buffer(
      reinterpret_cast<char*>(inflated.get()), int(expected),
      reinterpret_cast<const char*>(layout.data.data()), int(layout.data.size()));
  if (inflatedLength < 0 || size_t(inflatedLength) != expected) return false;
  uint8_t* rows = inflated.get();
  if (!Unfilter(rows, layout.height, stride, layout.channels)) return false;

  pixels->resize(size_t(layout.width) * size_t(layout.height) * 4);
  for (int y = 0; y < layout.height; ++y) {
    const uint8_t* s = rows + size_t(y) * (stride + 1) + 1;
    uint8_t* d = pixels->data() + size_t(y) * size_t(layout.width) * 4;
    if (layout.channels == 4) {
      std::memcpy(d, s, stride);
      continue;
    }
    for (int x = 0; x < layout.width; ++x, s += 3, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
  *width = layout.width;
  *height = layout.height;
  return true;
}

}  // namespace tl
