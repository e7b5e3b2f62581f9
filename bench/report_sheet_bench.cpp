#include <benchmark/benchmark.h>

#include <algorithm>

#include "persistence/trace_book.h"
#include "persistence/trace_file.h"
#include "platform/raster_canvas.h"
#include "screens/report_export.h"
#include "screens/report_sheet.h"
#include "support/alloc_counter.h"

namespace tl {
namespace {

// A set of 26 glyphs (a bowl and a bar each), every one traced with 300 samples.
ReportSheetInput Sheet() {
  ReportSheetInput in;
  in.levels = {{"Level 1", Rgba(0.13f, 0.55f, 0.27f, 1)}};
  ReportSheetInput::Set set;
  for (int i = 0; i < 26; ++i) {
    ReportSheetInput::Glyph g;
    g.id = "G" + std::to_string(i);
    g.level = 0;
    g.model = {{}, {{2, 0}, {2, 7}}};
    for (int k = 0; k <= 48; ++k) {
      const float a = 6.2832f * float(k) / 48;
      g.model[0].push_back({2 * std::cos(a), 2 + 2 * std::sin(a)});
    }
    g.low = {-2, 0};
    g.high = {2, 7};
    KeptTrace t{3, 0.8f, 738000, {{}, {}}};
    for (int k = 0; k < 300; ++k) {
      const float a = 6.2832f * float(k) / 200;
      t.strokes[size_t(k / 200)].push_back(
          {float(k) / 60, 2 * std::cos(a), 2 + 2 * std::sin(a), 0, k == 0 || k == 200});
    }
    g.best = t;
    set.glyphs.push_back(g);
  }
  in.sets.push_back(set);
  return in;
}

void CountAllocations(benchmark::State& state, size_t before) {
  state.counters["allocs/op"] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}

// The report screen's replay draws the glyph's trace and its demonstration every frame into
// pictures of their own; once warmed up nothing is allocated.
void BM_ReplayFrame(benchmark::State& state) {
  const ReportSheet sheet(Sheet());
  Texture demo(320, 320), trace(320, 320);
  RasterCanvas demoCanvas(demo, 1, {}, nullptr), traceCanvas(trace, 1, {}, nullptr);
  const auto& g = sheet.input().sets[0].glyphs[0];
  const RectF box{16, 16, 288, 288};
  float time = 0;
  auto frame = [&] {
    time = time > 6 ? 0 : time + 1.0f / 60;
    std::fill(demo.pixels().begin(), demo.pixels().end(), uint8_t(255));
    sheet.PaintDemonstration(g, 0, box, time, demoCanvas);
    std::fill(trace.pixels().begin(), trace.pixels().end(), uint8_t(255));
    sheet.PaintGlyph(g, 0, box, time, traceCanvas);
  };
  for (int i = 0; i < 400; ++i) frame();
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) frame();
  CountAllocations(state, before);
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMicrosecond);

// A page of the sheet as the screen shows it (1.5 pixels a point), drawn when it opens.
void BM_SheetPagePicture(benchmark::State& state) {
  const ReportSheet sheet(Sheet());
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) benchmark::DoNotOptimize(ReportExport::PagePicture(sheet, 0, 1.5f, nullptr));
  CountAllocations(state, before);
}
BENCHMARK(BM_SheetPagePicture)->Unit(benchmark::kMillisecond);

// The PDF of the same page.
void BM_SheetPdf(benchmark::State& state) {
  const ReportSheet sheet(Sheet());
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) benchmark::DoNotOptimize(ReportExport::Pdf(sheet));
  CountAllocations(state, before);
}
BENCHMARK(BM_SheetPdf)->Unit(benchmark::kMillisecond);

// Keeping a finished trace: offered to a full profile's book and the whole file encoded, as
// every scored trace does before the file is written.
void BM_KeepTrace(benchmark::State& state) {
  TraceBook book;
  const ReportSheetInput in = Sheet();
  for (int i = 0; i < 100; ++i) book.Offer(0, "G" + std::to_string(i), *in.sets[0].glyphs[0].best);
  const KeptTrace t = *in.sets[0].glyphs[1].best;
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    book.Offer(0, "G7", t);
    benchmark::DoNotOptimize(TraceFile::Encode(book));
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_KeepTrace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tl
