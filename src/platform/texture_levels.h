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
  // The number of levels of a w x h picture, down to one texel.
  static int CountFor(int w, int h);
  // Level 0: straight-alpha RGBA pixels, rows from the top, into dst (w * h * 4 bytes).
  static void FlipPremultiplied(const uint8_t* src, int w, int h, uint8_t* dst);
  // The same over the pixels themselves (w * h * 4 bytes), for pixels that are given up.
  static void FlipPremultipliedInPlace(uint8_t* px, int w, int h);
  // The next level (w2 x h2, half of w x h rounded down, at least 1) of src into dst. dst may
  // be src itself: every texel is written at or before where the ones it is made from are.
  static void Halve(const uint8_t* src, int w, int h, uint8_t* dst, int w2, int h2);
  static void HalveInPlace(uint8_t* px, int w, int h, int w2, int h2) {
    Halve(px, w, h, px, w2, h2);
  }

  // Calls level(index, width, height, pixels) for each level, the largest first. The levels
  // are made in buffer, which grows to w * h * 4 bytes when it is smaller and is not shrunk:
  // a buffer already that large makes the chain without allocating.
  template <class Level>
  static void Make(const uint8_t* src, int w, int h, std::vector<uint8_t>& buffer, Level&& level) {
    if (w <= 0 || h <= 0) return;
    buffer.resize(size_t(w) * size_t(h) * 4);
    FlipPremultiplied(src, w, h, buffer.data());
    level(0, w, h, static_cast<const uint8_t*>(buffer.data()));
    MakeBelow(buffer.data(), w, h, level);
  }

  // Calls level(index, width, height, pixels) for each level below the first, whose texels
  // px (w * h * 4 bytes) holds already: rows from the bottom, premultiplied. They are made
  // over px.
  template <class Level>
  static void MakeBelow(uint8_t* px, int w, int h, Level&& level) {
    for (int index = 1; w > 1 || h > 1; ++index) {
      const int w2 = std::max(1, w / 2), h2 = std::max(1, h / 2);
      HalveInPlace(px, w, h, w2, h2);
      w = w2;
      h = h2;
      level(index, w, h, static_cast<const uint8_t*>(px));
    }
  }
};

}  // namespace tl
