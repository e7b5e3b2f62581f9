#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/picture_batch.h"
#include "platform/texture.h"

// The main menu's fourteen pictures made ready for upload from their files: decoded and given
// their levels one after another (Arg 0), or together on a thread each (Arg 1), as the GL
// backend does before a view draws. Wall-clock time: the work is on several threads.

namespace tl {
namespace {

// The main menu's pictures, and whether the menu draws each smaller than its size.
struct MenuPicture {
  const char* path;
  bool mipmaps;
};
const MenuPicture kMenuPictures[] = {{"Art/menu_background", false}, {"Art/glow", false},
                                     {"Art/button_parents", true},   {"Art/star", true},
                                     {"Art/button_games", true},     {"Art/button_sound", true},
                                     {"Art/button_settings", true},  {"Art/set_capitals", true},
                                     {"Art/set_signs", true},        {"Art/set_custom", true},
                                     {"Art/set_digits", true},       {"Art/ui_button", true},
                                     {"Art/set_small", true},        {"Art/avatar_cat", true}};

void BM_MenuPicturesReady(benchmark::State& state) {
  const char* assets = std::getenv("TRACELING_ASSETS");
  HeadlessPlatform platform(assets && *assets ? assets : TRACELING_BINARY_DIR "/assets");
  platform.Install();
  const bool together = state.range(0) == 1;
  PictureBatch batch;
  for (auto _ : state) {
    state.PauseTiming();
    // Loaded afresh (sized from their headers, still compressed) each round.
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const MenuPicture& p : kMenuPictures) pictures.push_back(Texture::LoadResource(p.path));
    state.ResumeTiming();
    if (together) {
      for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]) batch.Add(*pictures[i], kMenuPictures[i].mipmaps);
      batch.Run([](PictureBatch::Prepared& p) { benchmark::DoNotOptimize(p.levels.levelCount()); });
      continue;
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
      if (!pictures[i]) continue;
      benchmark::DoNotOptimize(pictures[i]->DecodeWithoutLog());
      TextureLevelChain levels;
      levels.Make(pictures[i]->pixels().data(), pictures[i]->width(), pictures[i]->height(),
                  kMenuPictures[i].mipmaps);
      benchmark::DoNotOptimize(levels.levelCount());
    }
  }
  platform.Uninstall();
}
BENCHMARK(BM_MenuPicturesReady)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tl
