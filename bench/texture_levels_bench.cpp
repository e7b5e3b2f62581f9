#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/texture_levels.h"
#include "support/alloc_counter.h"

// Making a picture's mipmap chain on upload, as the GL backend does for every picture file.

namespace tl {
namespace {

// A picture like the app's art: a clear field, a disc of one colour with a soft rim, a band of
// half-transparent colour across it.
std::vector<uint8_t> ArtLikePicture(int side) {
  std::vector<uint8_t> px(size_t(side) * size_t(side) * 4);
  const float c = float(side) / 2, r = float(side) * 0.4f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &px[(size_t(y) * size_t(side) + size_t(x)) * 4];
      const float d = std::hypot(float(x) - c, float(y) - c);
      const float alpha = std::clamp(r - d, 0.0f, 1.0f);
      const bool band = std::abs(y - side / 2) < side / 16;
      p[0] = band ? 250 : 40;
      p[1] = band ? 200 : 120;
      p[2] = band ? uint8_t(x * 255 / side) : 200;
      p[3] = uint8_t(alpha * (band ? 160.0f : 255.0f));
    }
  return px;
}

void BM_TextureLevels(benchmark::State& state) {
  const int side = int(state.range(0));
  const std::vector<uint8_t> picture = ArtLikePicture(side);
  std::vector<uint8_t> buffer(picture.size());
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = test::AllocCounter::Count();
    TextureLevels::Make(picture.data(), side, side, buffer,
                        [](int, int, int, const uint8_t* px) { benchmark::DoNotOptimize(px[0]); });
    allocations += test::AllocCounter::Count() - before;
  }
  state.counters["texels/s"] = benchmark::Counter(double(side) * double(side),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["allocs/op"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextureLevels)->Arg(256)->Arg(1024);

}  // namespace
}  // namespace tl
