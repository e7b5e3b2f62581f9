/*
 * Times writing and reading a save as two separate benchmarks over the same generated data. Each
 * prepares its input before it takes the starting allocation count, so allocs/op covers the loop
 * alone, averaged over its iterations.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "persistence/persistent_data.h"
#include "persistence/save_file_reader.h"
#include "persistence/save_file_writer.h"
#include "support/alloc_counter.h"

namespace {

// Three profiles with 100 scored glyphs each, as a child's save file grows to.
tl::SaveData6 ThreeFullProfiles() {
  tl::SaveData6 data;
  for (int slot = 0; slot < 3; ++slot) {
    tl::ProfileSaveData6& p = data.profiles[slot].emplace();
    p.profileName = "Child " + std::to_string(slot);
    p.selectedProfileImage = slot;
    p.selectedLetterAudioTracks = "0;1";
    for (int g = 0; g < 100; ++g) {
      char id[8];
      // The longest result is four characters, as g = 99 gives "V_A4", so it fits with its
      // terminator.
      std::snprintf(id, sizeof id, "%c_%02X", 'A' + g % 26, 0x41 + g);
      p.lettersProgression->Keys.push_back(id + std::to_string(g / 26));
      // Keys and Values run in parallel: g = 45 adds "T_6E1" with 5.
      p.lettersProgression->Values.push_back(g % 40);
    }
    p.m_pointsCount = 1950;
    p.customGlyphset = {"A_41", "a_61", "B_42", "b_62", "C_43", "c_63"};
  }
  return data;
}

void SaveFileWrite(benchmark::State& state) {
  tl::SaveData6 data = ThreeFullProfiles();
  tl::SaveFileWriter writer(tl::PersistentData::kDefaultLibraryName);
  std::vector<uint8_t> bytes;
  size_t before = tl::test::AllocCounter::Count();
  for (auto _ : state) {
    // Clearing keeps the capacity, so later iterations can reuse the storage; the first growth is
    // still counted, as no write comes before the loop.
    bytes.clear();
    writer.Write(data, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["allocs/op"] = benchmark::Counter(double(tl::test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(SaveFileWrite);

void SaveFileRead(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  tl::SaveFileWriter(tl::PersistentData::kDefaultLibraryName).Write(ThreeFullProfiles(), bytes);
  size_t before = tl::test::AllocCounter::Count();
  for (auto _ : state) {
    // Each iteration also destroys the save it read, so the time includes that.
    tl::SaveData6 data = tl::SaveFileReader::ReadAll(bytes);
    benchmark::DoNotOptimize(data.profiles.data());
  }
  state.counters["allocs/op"] = benchmark::Counter(double(tl::test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(SaveFileRead);

}  // namespace
