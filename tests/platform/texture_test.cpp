#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log.h"
#include "platform/texture.h"
#include "support/paths.h"

namespace tl {
namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A small picture written as PNG and read back: every byte survives, then the same file cut
// short, given a header that claims a huge size or a chunk longer than the file, or in a format
// the store does not use fails with the picture's name.
TEST(TextureTest, PngRoundTripsAndBadPicturesFailNamingTheFile) {
  Texture t(3, 2);
  for (size_t i = 0; i < t.pixels().size(); ++i) t.pixels()[i] = uint8_t(i * 11);
  const std::string path = test::BinaryDir() + "/texture_test.png";
  ASSERT_TRUE(t.WritePng(path));
  std::vector<uint8_t> png = ReadAll(path);
  std::filesystem::remove(path);
  auto back = Texture::Decode(png, "Art/small.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->pixels(), t.pixels());

  LogCapture log;
  std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
  EXPECT_FALSE(Texture::Decode(cut, "Art/cut.png"));
  EXPECT_TRUE(log.Contains("Art/cut.png"));

  // The width is the first field of the header chunk, bytes 16..19, big-endian.
  std::vector<uint8_t> huge = png;
  huge[16] = 0;
  huge[17] = 0;
  huge[18] = 0x40;  // 16384 pixels wide
  huge[19] = 0;
  EXPECT_FALSE(Texture::Decode(huge, "Art/huge.png"));
  EXPECT_TRUE(log.Contains("Art/huge.png: it is 16384x2 pixels")) << log.entries().back().text;

  // A chunk (the header's, at byte 8) that claims more bytes than the file has.
  std::vector<uint8_t> longChunk = png;
  longChunk[8] = 0x7f;
  EXPECT_FALSE(Texture::Decode(longChunk, "Art/long.png"));
  EXPECT_TRUE(log.Contains("Art/long.png: the chunk at byte 8 runs past the end"))
      << log.entries().back().text;

  const std::vector<uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                    0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
  EXPECT_FALSE(Texture::Decode(bmp, "Art/old.bmp"));
  EXPECT_TRUE(log.Contains("Art/old.bmp"));
}

}  // namespace
}  // namespace tl
