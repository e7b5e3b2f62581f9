#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tl {

// The mipmap chain of a picture as a GL texture takes it: rows from the bottom, colour
// premultiplied by alpha (so filtering never bleeds the colour of transparent texels), each
// level the rounded mean of two by two texels of the one above (an odd last row or column
// counts twice), down to one texel. Kept apart from the GL backend so it can be measured and
// checked without a context.
class TextureLevels {
 public:
  // Level 0: straight-alpha RGBA pixels, rows from the top, into dst (w * h * 4 bytes).
  static void FlipPremultiplied(const uint8_t* src, int w, int h, uint8_t* dst);
  // The next level (w2 x h2, half of w x h rounded down, at least 1) over the first pixels of
  // the same buffer. Every texel is written at or before where the ones it is made from are.
  static void HalveInPlace(uint8_t* px, int w, int h, int w2, int h2);

  // Calls level(index, width, height, pixels) for each level, the largest first. The levels
  // are made in buffer, which grows to w * h * 4 bytes when it is smaller and is not shrunk:
  // a buffer already that large makes the chain without allocating.
  template <class Level>
  static void Make(const uint8_t* src, int w, int h, std::vector<uint8_t>& buffer, Level&& level) {
    if (w <= 0 || h <= 0) return;
    buffer.resize(size_t(w) * size_t(h) * 4);
    FlipPremultiplied(src, w, h, buffer.data());
    for (int index = 0;; ++index) {
      level(index, w, h, static_cast<const uint8_t*>(buffer.data()));
      if (w == 1 && h == 1) return;
      const int w2 = std::max(1, w / 2), h2 = std::max(1, h / 2);
      HalveInPlace(buffer.data(), w, h, w2, h2);
      w = w2;
      h = h2;
    }
  }
};

}  // namespace tl
