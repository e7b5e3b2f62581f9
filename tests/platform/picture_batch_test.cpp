#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/picture_batch.h"
#include "platform/texture.h"
#include "platform/texture_levels.h"
#include "support/paths.h"

namespace tl {
namespace {

using Levels = std::vector<std::vector<uint8_t>>;

// What the upload of the pixels one at a time gives: level 0 alone, or every level.
Levels SerialLevels(const std::vector<uint8_t>& pixels, int w, int h, bool mipmaps) {
  Levels out;
  std::vector<uint8_t> buffer;
  TextureLevels::Make(pixels.data(), w, h, buffer, [&](int, int lw, int lh, const uint8_t* px) {
    if (mipmaps || out.empty()) out.emplace_back(px, px + size_t(lw) * size_t(lh) * 4);
  });
  return out;
}

Levels BatchLevels(const TextureLevelChain& chain) {
  Levels out;
  chain.ForEach([&](int, int w, int h, const uint8_t* px) {
    out.emplace_back(px, px + size_t(w) * size_t(h) * 4);
  });
  return out;
}

// Soft-edged art: clear, opaque and half-clear texels in runs.
Texture ArtLike(std::mt19937& random, int w, int h) {
  Texture t(w, h);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
  auto& px = t.pixels();
  for (size_t i = 0; i < px.size(); i += 4) {
    const int k = kind(random);
    for (int c = 0; c < 3; ++c) px[i + size_t(c)] = uint8_t(byte(random));
    px[i + 3] = k == 0 ? 0 : k == 1 ? 255 : uint8_t(byte(random));
  }
  return t;
}

// Pictures of the assets decoded several at a time give the levels, byte for byte, that
// decoding and uploading them one after another gives, with and without mipmaps; a texture
// made in memory keeps its pixels, a picture only for upload gives them up. A damaged file
// is reported (for the caller's log, naming it) and comes out clear, and nothing is logged
// from the decoding threads.
TEST(PictureBatchTest, LevelsAreThoseOfTheSerialPathAndFaultsNameThePicture) {
  const std::string root = MakeTempFolder("traceling-batch");
  std::filesystem::create_directories(root + "/Art");
  struct Case {
    const char* name;
    int w, h;
    bool mipmaps;
  };
  const Case cases[] = {{"wide", 161, 37, true},    {"tall", 9, 120, false},
                        {"square", 128, 128, true}, {"dot", 1, 1, true},
                        {"flat", 64, 48, false},    {"odd", 33, 17, true}};
  std::mt19937 random(7);
  std::map<std::string, Texture> originals;
  for (const Case& c : cases) {
    Texture t = ArtLike(random, c.w, c.h);
    ASSERT_TRUE(t.WritePng(root + "/Art/" + c.name + ".png"));
    originals.emplace(c.name, std::move(t));
  }
  // The damaged one: its picture data's zlib header made impossible.
  std::vector<uint8_t> damaged = originals.at("flat").EncodePng();
  damaged[41] = damaged[42] = 0xff;
  {
    FILE* f = std::fopen((root + "/Art/damaged.png").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(damaged.data(), 1, damaged.size(), f);
    std::fclose(f);
  }
  {
    HeadlessPlatform platform(root);
    platform.Install();
    std::vector<std::shared_ptr<Texture>> held;
    PictureBatch batch;
    for (const Case& c : cases) {
      held.push_back(Texture::LoadResource(std::string("Art/") + c.name));
      ASSERT_TRUE(held.back() && held.back()->decodePending());
      batch.Add(*held.back(), false);
      batch.Add(*held.back(), c.mipmaps);  // a second draw that needs them
    }
    auto bad = Texture::LoadResource("Art/damaged");
    batch.Add(*bad, true);
    Texture inMemory = ArtLike(random, 20, 10);
    const std::vector<uint8_t> inMemoryPixels = inMemory.pixels();
    batch.Add(inMemory, true);
    EXPECT_EQ(batch.size(), std::size(cases) + 2);

    LogCapture log;
    std::map<const Texture*, Levels> got;
    std::map<const Texture*, std::string> faults;
    const std::thread::id caller = std::this_thread::get_id();
    batch.Run([&](PictureBatch::Prepared& p) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      got[p.texture] = BatchLevels(p.levels);
      faults[p.texture] = p.fault;
    });
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(batch.size(), 0u);
    ASSERT_EQ(got.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      EXPECT_EQ(got[held[i].get()],
                SerialLevels(originals.at(c.name).pixels(), c.w, c.h, c.mipmaps))
          << c.name;
      EXPECT_EQ(faults[held[i].get()], "") << c.name;
      EXPECT_TRUE(held[i]->pixelsReleased()) << c.name;
    }
    EXPECT_EQ(got[&inMemory], SerialLevels(inMemoryPixels, 20, 10, true));
    EXPECT_EQ(inMemory.pixels(), inMemoryPixels);
    EXPECT_EQ(got[bad.get()], SerialLevels(std::vector<uint8_t>(64 * 48 * 4, 0), 64, 48, true));
    EXPECT_EQ(faults[bad.get()].rfind("Cannot decode the image Art/damaged: ", 0), 0u)
        << faults[bad.get()];
    platform.Uninstall();
  }
  std::filesystem::remove_all(root);
}

TEST(PictureBatchTest, ThreadsAreOneAPictureAndAtMostOneACore) {
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(PictureBatch::ThreadsFor(0), 1);
  EXPECT_EQ(PictureBatch::ThreadsFor(1), 1);
  EXPECT_EQ(PictureBatch::ThreadsFor(2), std::min(2, cores));
  EXPECT_EQ(PictureBatch::ThreadsFor(1000), cores);
}

}  // namespace
}  // namespace tl
