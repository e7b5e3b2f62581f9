#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/texture_levels.h"

namespace tl {
namespace {

using Bytes = std::vector<uint8_t>;

// The levels made the plain way, channel by channel, as the reference for the fast paths.
std::vector<Bytes> PlainLevels(const Bytes& src, int w, int h) {
  Bytes level(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; x += 4) {
      const uint8_t* s = &src[size_t(h - 1 - y) * size_t(w) * 4 + size_t(x)];
      uint8_t* d = &level[size_t(y) * size_t(w) * 4 + size_t(x)];
      for (int k = 0; k < 3; ++k) d[k] = uint8_t((s[k] * unsigned(s[3]) + 127) / 255);
      d[3] = s[3];
    }
  std::vector<Bytes> levels{level};
  while (w > 1 || h > 1) {
    const int w2 = std::max(1, w / 2), h2 = std::max(1, h / 2);
    Bytes next(size_t(w2) * size_t(h2) * 4);
    const Bytes& up = levels.back();
    auto at = [&](int x, int y, int k) {
      return unsigned(up[(size_t(std::min(y, h - 1)) * size_t(w) + size_t(std::min(x, w - 1))) * 4 +
                         size_t(k)]);
    };
    for (int y = 0; y < h2; ++y)
      for (int x = 0; x < w2; ++x)
        for (int k = 0; k < 4; ++k)
          next[(size_t(y) * size_t(w2) + size_t(x)) * 4 + size_t(k)] =
              uint8_t((at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                       at(2 * x + 1, 2 * y + 1, k) + 2) /
                      4);
    levels.push_back(next);
    w = w2;
    h = h2;
  }
  return levels;
}

// Art-like texels: runs of clear and of one opaque colour (the fast paths), with soft edges
// and extreme channel values between them.
Bytes RandomPicture(std::mt19937& random, int w, int h) {
  Bytes px(size_t(w) * size_t(h) * 4);
  std::uniform_int_distribution<int> kind(0, 5), byte(0, 255);
  uint8_t run[4] = {};
  for (size_t i = 0; i < px.size(); i += 4) {
    switch (kind(random)) {
      case 0:
        std::fill(run, run + 4, uint8_t(0));
        break;
      case 1:
        for (int k = 0; k < 3; ++k) run[k] = uint8_t(byte(random));
        run[3] = 255;
        break;
      case 2:
        for (int k = 0; k < 4; ++k) run[k] = uint8_t(byte(random) < 128 ? 0 : 255);
        break;
      case 3:
        for (int k = 0; k < 4; ++k) run[k] = uint8_t(byte(random));
        break;
      default:
        break;  // the run goes on
    }
    std::copy(run, run + 4, &px[i]);
  }
  return px;
}

// Every level of pictures of many sizes (odd, thin, square, a single texel) comes out byte for
// byte as the plain per-channel arithmetic makes it, and a buffer large enough is kept.
TEST(TextureLevelsTest, LevelsMatchThePlainArithmeticOverRandomSizes) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> side(1, 70);
  std::vector<std::pair<int, int>> sizes = {{1, 1}, {1, 9}, {9, 1}, {64, 64}, {3, 130}};
  for (int i = 0; i < 60; ++i) sizes.emplace_back(side(random), side(random));
  Bytes buffer;
  for (auto [w, h] : sizes) {
    const Bytes src = RandomPicture(random, w, h);
    const std::vector<Bytes> expected = PlainLevels(src, w, h);
    size_t index = 0;
    TextureLevels::Make(src.data(), w, h, buffer,
                        [&](int level, int lw, int lh, const uint8_t* px) {
                          ASSERT_EQ(size_t(level), index);
                          ASSERT_LT(index, expected.size());
                          const Bytes got(px, px + size_t(lw) * size_t(lh) * 4);
                          EXPECT_EQ(got, expected[index]) << w << "x" << h << " level " << level;
                          ++index;
                        });
    EXPECT_EQ(index, expected.size()) << w << "x" << h;
  }
  const uint8_t* kept = buffer.data();
  const Bytes small = RandomPicture(random, 5, 5);
  TextureLevels::Make(small.data(), 5, 5, buffer, [](int, int, int, const uint8_t*) {});
  EXPECT_EQ(buffer.data(), kept);
}

}  // namespace
}  // namespace tl
