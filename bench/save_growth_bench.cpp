/*
 * Runs the save writer and reader at 10, 100 and 1000 glyphs a profile. Both benchmarks take their
 * data from one generator, read the allocation count once setup is done, and hand the difference
 * after the loop to a shared reporter. Steady glyphs/s across the sizes means cost in proportion
 * to the glyphs.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "persistence/persistent_data.h"
#include "persistence/save_file_reader.h"
#include "persistence/save_file_writer.h"
#include "support/alloc_counter.h"

// How the cost of writing and reading a save grows with the glyphs scored: three profiles of
// range(0) glyphs each. Writing should grow in proportion.

namespace {

tl::SaveData6 ThreeProfiles(int glyphs) {
  tl::SaveData6 data;
  for (int slot = 0; slot < 3; ++slot) {
    tl::ProfileSaveData6& p = data.profiles[slot].emplace();
    p.profileName = "Child " + std::to_string(slot);
    p.selectedLetterAudioTracks = "0;1";
    for (int g = 0; g < glyphs; ++g) {
      char id[24];
      // The slot keeps keys distinct between profiles: g = 999 in slot 2 gives "L_0428_2", well
      // inside the buffer.
      std::snprintf(id, sizeof id, "%c_%04X_%d", 'A' + g % 26, 0x41 + g, slot);
      p.lettersProgression->Keys.push_back(id);
      p.lettersProgression->Values.push_back(g % 40);
    }
  }
  return data;
}

void SetCounters(benchmark::State& state, size_t allocations, size_t bytes) {
  state.counters["allocs/op"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = double(bytes);
  // The library multiplies this by the iterations and divides by the time, so it must be the work
  // of one iteration: 300 glyphs for an argument of 100.
  state.counters["glyphs/s"] = benchmark::Counter(3.0 * double(state.range(0)),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveWriteGlyphs(benchmark::State& state) {
  const tl::SaveData6 data = ThreeProfiles(int(state.range(0)));
  tl::SaveFileWriter writer(tl::PersistentData::kDefaultLibraryName);
  std::vector<uint8_t> bytes;
  // This first write grows the buffer before counting starts; clear() keeps that capacity, so the
  // loop's count leaves the growth out.
  writer.Write(data, bytes);
  const size_t before = tl::test::AllocCounter::Count();
  for (auto _ : state) {
    bytes.clear();
    writer.Write(data, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetCounters(state, tl::test::AllocCounter::Count() - before, bytes.size());
}
BENCHMARK(BM_SaveWriteGlyphs)->Arg(10)->Arg(100)->Arg(1000);

void BM_SaveReadGlyphs(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  tl::SaveFileWriter(tl::PersistentData::kDefaultLibraryName)
      .Write(ThreeProfiles(int(state.range(0))), bytes);
  // The generated profiles and the writer were temporaries, already destroyed here, so only the
  // bytes remain.
  const size_t before = tl::test::AllocCounter::Count();
  for (auto _ : state) {
    tl::SaveData6 data = tl::SaveFileReader::ReadAll(bytes);
    benchmark::DoNotOptimize(data.profiles.data());
  }
  SetCounters(state, tl::test::AllocCounter::Count() - before, bytes.size());
}
BENCHMARK(BM_SaveReadGlyphs)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
