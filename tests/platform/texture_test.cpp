#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/headless_platform.h"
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

using Bytes = std::vector<uint8_t>;

void Append(Bytes& to, const Bytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

Bytes BigEndian32(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A JPEG start and one Huffman table whose sixteen code-length counts add up to `total`,
// followed by as many symbols: a table holds at most 256.
Bytes JpegWithHuffmanTotal(int total) {
  Bytes b = {0xff, 0xd8, 0xff, 0xc4};
  const int length = 2 + 1 + 16 + total;
  b.push_back(uint8_t(length >> 8));
  b.push_back(uint8_t(length));
  b.push_back(0x00);  // a DC table, number 0
  for (int i = 0, left = total; i < 16; ++i, left -= std::min(left, 255))
    b.push_back(uint8_t(std::min(left, 255)));
  b.insert(b.end(), size_t(total), 0x01);
  return b;
}

// A PNG of the given chunks, each given with the length it claims (no checksums: the decoder
// does not read them).
struct Chunk {
  const char* type;
  Bytes data;
  uint32_t claimed;
};
Bytes Png(std::initializer_list<Chunk> chunks) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Chunk& c : chunks) {
    Append(b, BigEndian32(c.claimed));
    b.insert(b.end(), c.type, c.type + 4);
    Append(b, c.data);
    Append(b, BigEndian32(0));
  }
  return b;
}
Bytes Header(uint32_t width, uint32_t height) {
  Bytes h = BigEndian32(width);
  Append(h, BigEndian32(height));
  Append(h, {8, 6, 0, 0, 0});  // 8 bits of RGBA, no interlace
  return h;
}

// Headers made to break a decoder: JPEG Huffman tables past their 256 symbols (the last an
// 11-byte file that wrote out of bounds in a decoder of JPEG), PNG chunks that claim more than
// the file or the decoder can hold, an empty picture data chunk that the decoder copied into
// a buffer it had not made. Each is refused with the picture's name and the reason.
TEST(TextureTest, HostileHeadersAreRefusedWithTheReason) {
  const Bytes found = {0xff, 0xd8, 0xff, 0xc4, 0x8e, 0x00, 0x00, 0x00, 0xff, 0xff, 0x49};
  const Bytes header = Header(2, 2);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"huffman256.jpg", JpegWithHuffmanTotal(256), "not a PNG file"},
      {"huffman257.jpg", JpegWithHuffmanTotal(257), "not a PNG file"},
      {"huffman4080.jpg", JpegWithHuffmanTotal(4080), "not a PNG file"},
      {"found.jpg", found, "not a PNG file"},
      {"header4g.png", Png({{"IHDR", header, 0xffffffff}}), "chunk at byte 8 runs past the end"},
      {"header2g.png", Png({{"IHDR", header, 0x7fffffff}}), "chunk at byte 8 runs past the end"},
      {"data2g.png",
       Png({{"IHDR", header, 13}, {"IDAT", {0x78, 0x9c}, 0x80000000}, {"IEND", {}, 0}}),
       "chunk at byte 33 runs past the end"},
      {"emptydata.png", Png({{"IHDR", header, 13}, {"IDAT", {}, 0}, {"IEND", {}, 0}}),
       "picture data chunk at byte 33 is empty"},
      {"emptyheader.png", Png({{"IHDR", {}, 0}, {"IEND", {}, 0}}), "Corrupt PNG"},
      {"huge.png", Png({{"IHDR", Header(0xffffffff, 0xffffffff), 13}, {"IEND", {}, 0}}),
       "Very large image"},
      {"nodata.png", Png({{"IHDR", Header(4096, 4096), 13}, {"IEND", {}, 0}}), "Corrupt PNG"},
      {"signature.png", Png({}), "Corrupt PNG"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Texture::Decode(c.bytes, c.name)) << c.name;
    ASSERT_EQ(log.entries().size(), 1u) << c.name;
    const std::string& line = log.entries()[0].text;
    EXPECT_NE(line.find(std::string("Cannot decode the image ") + c.name + ": "), std::string::npos)
        << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
  }
}

// A picture of the assets is sized from its header when it is loaded and decoded only when its
// pixels are first asked for. One whose picture data turns out damaged is logged by name then
// and reads as clear; one that is no picture at all is still refused at load.
TEST(TextureTest, PicturesOfTheAssetsAreDecodedWhenTheirPixelsAreFirstAskedFor) {
  const std::string root = MakeTempFolder("traceling-texture");
  std::filesystem::create_directories(root + "/Art");
  Texture t(5, 3);
  for (size_t i = 0; i < t.pixels().size(); ++i) t.pixels()[i] = uint8_t(i * 7 + 1);
  ASSERT_TRUE(t.WritePng(root + "/Art/lazy_good.png"));
  std::vector<uint8_t> damaged = ReadAll(root + "/Art/lazy_good.png");
  // The picture data chunk follows the 33 bytes of signature and header; its zlib header,
  // 8 bytes in, made impossible.
  ASSERT_EQ(std::string(damaged.begin() + 37, damaged.begin() + 41), "IDAT");
  damaged[41] = 0xff;
  damaged[42] = 0xff;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root + "/Art/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  };
  write("lazy_damaged.png", damaged);
  write("lazy_text.png", {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'});
  {
    HeadlessPlatform platform(root);
    platform.Install();
    LogCapture log;
    auto good = Texture::LoadResource("Art/lazy_good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->width(), 5);
    EXPECT_EQ(good->height(), 3);
    EXPECT_TRUE(good->decodePending());
    EXPECT_EQ(Texture::LoadResource("Art/lazy_good"), good);
    const Texture& shown = *good;
    EXPECT_EQ(shown.pixels(), t.pixels());
    EXPECT_FALSE(good->decodePending());

    auto bad = Texture::LoadResource("Art/lazy_damaged");
    ASSERT_TRUE(bad);
    EXPECT_EQ(log.CountOf(LogType::Error), 0);
    EXPECT_EQ(bad->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(bad->pixels(), std::vector<uint8_t>(5 * 3 * 4, 0));
    EXPECT_EQ(log.CountOf(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Cannot decode the image Art/lazy_damaged: "));

    EXPECT_FALSE(Texture::LoadResource("Art/lazy_text"));
    EXPECT_TRUE(log.Contains("lazy_text.png: it is not a PNG file"));
    platform.Uninstall();
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tl
