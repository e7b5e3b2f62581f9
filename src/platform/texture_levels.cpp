#include "platform/texture_levels.h"

#include <cstring>

namespace tl {

namespace {

uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, 4);
}

uint8_t Premultiply(uint8_t c, unsigned a) {
  return uint8_t((c * a + 127) / 255);
}

void PremultiplyTexel(const uint8_t* s, uint8_t* d) {
  const unsigned a = s[3];
  // Most texels of the art are opaque or clear: their premultiplied colour is their own or
  // none, with no arithmetic.
  if (a == 255) {
    std::memcpy(d, s, 4);
  } else if (a == 0) {
    std::memset(d, 0, 4);
  } else {
    d[0] = Premultiply(s[0], a);
    d[1] = Premultiply(s[1], a);
    d[2] = Premultiply(s[2], a);
    d[3] = uint8_t(a);
  }
}

// The rounded mean of four texels, all four channels at once: each channel's sum (at most
// 4 * 255 + 2) fits in the 16-bit lane it is given, so no lane carries into the next.
uint32_t Mean(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  constexpr uint32_t kLanes = 0x00ff00ffu, kHalf = 0x00020002u;
  const uint32_t even = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf;
  const uint32_t odd =
      ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + kHalf;
  return ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
}

}  // namespace

int TextureLevels::CountFor(int w, int h) {
  int n = 1;
  for (; w > 1 || h > 1; ++n) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  return n;
}

void TextureLevels::FlipPremultipliedInPlace(uint8_t* px, int w, int h) {
  const size_t row = size_t(w) * 4;
  for (int y = 0, y2 = h - 1; y <= y2; ++y, --y2) {
    uint8_t* a = px + size_t(y) * row;
    uint8_t* b = px + size_t(y2) * row;
    // Premultiplied through the row buffer, texel for texel as FlipPremultiplied does.
    for (size_t x = 0; x < row; x += 4) {
      uint8_t ta[4], tb[4];
      PremultiplyTexel(a + x, tb);
      PremultiplyTexel(b + x, ta);
      std::memcpy(a + x, ta, 4);
      if (y != y2) std::memcpy(b + x, tb, 4);
    }
  }
}

void TextureLevels::FlipPremultiplied(const uint8_t* src, int w, int h, uint8_t* dst) {
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(h - 1 - y) * row;
    uint8_t* d = dst + size_t(y) * row;
    for (size_t x = 0; x < row; x += 4) PremultiplyTexel(s + x, d + x);
  }
}

void TextureLevels::Halve(const uint8_t* src, int w, int h, uint8_t* dst, int w2, int h2) {
  for (int y = 0; y < h2; ++y) {
    const uint8_t* r0 = src + size_t(std::min(2 * y, h - 1)) * size_t(w) * 4;
    const uint8_t* r1 = src + size_t(std::min(2 * y + 1, h - 1)) * size_t(w) * 4;
    uint8_t* d = dst + size_t(y) * size_t(w2) * 4;
    for (int x = 0; x < w2; ++x) {
      const size_t a = size_t(std::min(2 * x, w - 1)) * 4;
      const size_t b = size_t(std::min(2 * x + 1, w - 1)) * 4;
      const uint32_t p = Load(r0 + a), q = Load(r0 + b), r = Load(r1 + a), s = Load(r1 + b);
      // Four alike texels (clear ones, or a run of one opaque colour) are their own mean.
      Store(d + size_t(x) * 4, (p == q && p == r && p == s) ? p : Mean(p, q, r, s));
    }
  }
}

}  // namespace tl
