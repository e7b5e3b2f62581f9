#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/fast_png_decoder.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "platform/texture.h"
#include "support/paths.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tl {
namespace {

using Bytes = std::vector<uint8_t>;

// What the general decoder makes of the file, as RGBA; empty when it refuses it.
Bytes GeneralDecode(const Bytes& file, int* w, int* h) {
  int channels = 0;
  stbi_uc* data = stbi_load_from_memory(file.data(), int(file.size()), w, h, &channels, 4);
  if (!data) return {};
  Bytes out(data, data + size_t(*w) * size_t(*h) * 4);
  stbi_image_free(data);
  return out;
}

Bytes Encode(const Bytes& pixels, int w, int h, int channels, int filter) {
  stbi_write_force_png_filter = filter;
  Bytes out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data),
                      static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, channels, pixels.data(), w * channels);
  stbi_write_force_png_filter = -1;
  return out;
}

// Both kinds of file it takes, each filter forced on every row and the encoder's own mix of
// them, at sizes down to one pixel, with smooth and noisy content: the pixels are the general
// decoder's, byte for byte.
TEST(FastPngDecoderTest, DecodesAsTheGeneralDecoderDoesForEveryFilter) {
  std::mt19937 random(7);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {9, 1}, {17, 13}, {64, 40}};
  for (int channels : {3, 4})
    for (auto [w, h] : sizes)
      for (int filter = -1; filter <= 4; ++filter) {
        Bytes pixels(size_t(w) * size_t(h) * size_t(channels));
        for (size_t i = 0; i < pixels.size(); ++i)
          pixels[i] = uint8_t(i % 7 == 0 ? random() : (i * 3 + i / size_t(w)));
        const Bytes file = Encode(pixels, w, h, channels, filter);
        int gw = 0, gh = 0, fw = 0, fh = 0;
        const Bytes expected = GeneralDecode(file, &gw, &gh);
        Bytes got;
        ASSERT_TRUE(FastPngDecoder::Decode(file, 4096, &fw, &fh, &got))
            << channels << " channels, " << w << "x" << h << ", filter " << filter;
        EXPECT_EQ(fw, gw);
        EXPECT_EQ(fh, gh);
        EXPECT_EQ(got, expected) << channels << " channels, " << w << "x" << h << ", filter "
                                 << filter;
      }
}

// The app's own art, as the build rasterized it, decodes here and as the general decoder does.
TEST(FastPngDecoderTest, TheShippedArtDecodesAsTheGeneralDecoderDoes) {
  const char* env = std::getenv("TRACELING_ASSETS");
  const std::string art = (env && *env ? env : test::BinaryDir() + "/assets") + "/Art";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(art)) {
    if (entry.path().extension() != ".png") continue;
    const auto file = ReadFileBytes(entry.path().string());
    ASSERT_TRUE(file);
    int gw = 0, gh = 0, fw = 0, fh = 0;
    const Bytes expected = GeneralDecode(*file, &gw, &gh);
    Bytes got;
    ASSERT_TRUE(FastPngDecoder::Decode(*file, 4096, &fw, &fh, &got)) << entry.path();
    EXPECT_EQ(got, expected) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 10);
}

// The predictor the decoder falls back on without SSE2 chooses as the PNG definition does,
// for every left, upper and upper-left byte.
TEST(FastPngDecoderTest, PaethPredictorIsTheDefinitionsForEveryByteTriple) {
  int wrong = 0;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      for (int c = 0; c < 256; ++c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        const int expected = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        wrong += FastPngDecoder::PaethPredictor(a, b, c) != expected;
      }
  EXPECT_EQ(wrong, 0);
}

// The file again with its picture data cut to `keep` bytes (chunk lengths kept true; neither
// decoder reads the checksums).
Bytes WithDataCut(const Bytes& file, size_t keep) {
  Bytes out(file.begin(), file.begin() + 8);
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 |
                          size_t(file[at + 2]) << 8 | size_t(file[at + 3]);
    const bool data =
        std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "IDAT";
    const size_t kept = data ? std::min(keep, length) : length;
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(kept >> shift));
    out.insert(out.end(), file.begin() + long(at) + 4, file.begin() + long(at + 8 + kept));
    out.insert(out.end(), 4, 0);
    at += length + 12;
  }
  return out;
}

// Files of other kinds (grey, grey with alpha, a side past the limit) and damaged ones
// (picture data cut short, no end chunk, a wrong signature, an unknown filter) are left to the
// general decoder.
TEST(FastPngDecoderTest, OtherKindsAndDamagedFilesAreLeftToTheGeneralDecoder) {
  Bytes rgba(32 * 32 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 13 % 251);
  const Bytes plain = Encode(rgba, 32, 32, 4, 1);
  Bytes wrongSignature = plain;
  wrongSignature[7] ^= 0x80;
  const struct {
    const char* what;
    Bytes file;
    int maxSide;
  } cases[] = {
      {"grey", Encode(Bytes(16 * 16, 100), 16, 16, 1, -1), 4096},
      {"grey and alpha", Encode(Bytes(16 * 16 * 2, 9), 16, 16, 2, -1), 4096},
      {"a side past the limit", plain, 16},
      {"data cut short", WithDataCut(plain, 40), 4096},
      {"no end chunk", Bytes(plain.begin(), plain.end() - 12), 4096},
      {"a wrong signature", wrongSignature, 4096},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    Bytes got;
    EXPECT_FALSE(FastPngDecoder::Decode(c.file, c.maxSide, &w, &h, &got)) << c.what;
    EXPECT_TRUE(got.empty()) << c.what;
  }
  Bytes rows = {0, 1, 2, 3, 5, 1, 2, 3};  // two rows of one RGB pixel, the second's filter 5
  EXPECT_FALSE(FastPngDecoder::Unfilter(rows.data(), 2, 3, 3));
}

// A zlib stream of `bytes` followed by their last byte `repeats` times more, as one block of
// fixed codes: each 258 repeats take a byte, so a few kilobytes inflate to megabytes.
Bytes ZlibOf(const Bytes& bytes, size_t repeats) {
  Bytes out = {0x78, 0x01};
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](uint32_t value, int n) {  // least significant bit first
    bits |= value << count;
    for (count += n; count >= 8; count -= 8, bits >>= 8) out.push_back(uint8_t(bits));
  };
  auto code = [&](uint32_t value, int n) {  // a code goes most significant bit first
    for (int i = n - 1; i >= 0; --i) put(value >> i & 1, 1);
  };
  auto literal = [&](uint8_t b) { b < 144 ? code(0x30 + b, 8) : code(0x190 + b - 144, 9); };
  put(1, 1);  // the last block
  put(1, 2);  // of fixed codes
  for (uint8_t b : bytes) literal(b);
  for (; repeats >= 258; repeats -= 258) {
    code(0xc5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  for (; repeats > 0; --repeats) literal(bytes.back());
  code(0, 7);  // end of block
  if (count > 0) put(0, 8 - count);
  out.insert(out.end(), 4, 0);  // the checksum, which neither decoder reads
  return out;
}

// A PNG file of one chunk of picture data, which may inflate to more or fewer bytes than the
// header's size asks, with checksums of zeros as neither decoder reads them.
Bytes PngOf(int w, int h, uint8_t colour, const Bytes& data) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto chunk = [&](const char* type, const Bytes& body) {
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(body.size() >> shift));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), 4, 0);
  };
  Bytes header;
  for (int v : {w, h})
    for (int shift : {24, 16, 8, 0}) header.push_back(uint8_t(v >> shift));
  header.insert(header.end(), {8, colour, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", data);
  chunk("IEND", {});
  return out;
}

// Through the whole texture path: checksums are not read (as the general decoder does not
// read them), a few bytes after the last row are allowed, and picture data that inflates far
// past the header's size (a few kilobytes making megabytes) is refused, for the art's kind of
// file and for the kinds the general decoder takes, before it is inflated in full.
TEST(FastPngDecoderTest, PictureDataIsInflatedNoFurtherThanTheHeaderAllows) {
  Bytes rgba(8 * 8 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 29 % 253);
  Bytes wrongChecksums = Encode(rgba, 8, 8, 4, -1);
  for (size_t at = 8; at + 12 <= wrongChecksums.size();) {
    const size_t length = size_t(wrongChecksums[at + 2]) << 8 | wrongChecksums[at + 3];
    wrongChecksums[at + 8 + length] ^= 0x5a;
    at += length + 12;
  }
  const Bytes afterTheRows = ZlibOf({0, 10, 20, 30, 40, 0}, 5);
  const Bytes bomb = ZlibOf({0}, 8 << 20);
  const struct {
    const char* what;
    Bytes file;
    bool accepted;
  } cases[] = {
      {"wrong checksums", wrongChecksums, true},
      {"bytes after the last row", PngOf(1, 1, 6, afterTheRows), true},
      {"8 MB in a 1x1 RGBA picture", PngOf(1, 1, 6, bomb), false},
      {"8 MB in a 1x1 grey picture", PngOf(1, 1, 0, bomb), false},
      {"8 MB in a 64x64 RGB picture", PngOf(64, 64, 2, bomb), false},
  };
  for (const auto& c : cases) {
    LogCapture log;
    auto texture = Texture::Decode(c.file, "Art/case.png");
    EXPECT_EQ(texture != nullptr, c.accepted) << c.what;
    int w = 0, h = 0;
    // Only files that are sound go to the general decoder unbounded.
    if (texture && c.accepted) {
      EXPECT_EQ(texture->pixels(), GeneralDecode(c.file, &w, &h)) << c.what;
    } else if (!c.accepted) {
      EXPECT_TRUE(log.Contains("Art/case.png: its picture data inflates to more than")) << c.what;
    }
  }
}

}  // namespace
}  // namespace tl
