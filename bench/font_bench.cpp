// Reading a glyph font and building its strokes: done at start, on every font or language
// change, and (building only) every time a board or exercise loads a glyph.
#include <benchmark/benchmark.h>

#include <string>

#include "geometry/letter_strokes.h"
#include "geometry/svg.h"
#include "support/alloc_counter.h"

namespace {

// 100 glyphs of three strokes each, mixing every command the fonts use.
std::string HundredGlyphFont() {
  std::string text = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  for (int i = 0; i < 100; ++i) {
    std::string x = std::to_string(300 + i);
    text += "<g id=\"G_" + std::to_string(i) + "\">\n";
    text += "  <path d=\"M " + x + " 271 L 282 871\"/>\n";
    text += "  <path d=\"M 347 271 H 497 C 579.8 271 647 338.2 647 421 C 647 503.8 579.8 571 " + x +
            " 571 H 347 V 871\"/>\n";
    text += "  <path d=\"M 512 421 Z\"/>\n";
    text += "</g>\n";
  }
  text += "</svg>\n";
  return text;
}

void BM_LoadFontAndBuildAllStrokes(benchmark::State& state) {
  const std::string text = HundredGlyphFont();
  size_t strokes = 0;
  size_t before = tl::test::AllocCounter::Count();
  for (auto _ : state) {
    std::shared_ptr<tl::SVG> font = tl::SVG::Parse(text, "bench");
    for (const tl::GlyphDef& glyph : font->m_glyphs) {
      tl::LetterStrokes built = tl::LoadLetterStrokes(glyph, 0, "STANDARD_RULE", font->m_source);
      strokes += built.strokes.size();
      benchmark::DoNotOptimize(built.bounds);
    }
  }
  state.counters["allocs/op"] = benchmark::Counter(double(tl::test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
  state.counters["strokes/op"] =
      benchmark::Counter(double(strokes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadFontAndBuildAllStrokes)->Unit(benchmark::kMicrosecond);

// Building one glyph's strokes from an already read font, as each glyph object does.
void BM_BuildOneGlyphsStrokes(benchmark::State& state) {
  std::shared_ptr<tl::SVG> font = tl::SVG::Parse(HundredGlyphFont(), "bench");
  const tl::GlyphDef& glyph = font->m_glyphs.front();
  size_t before = tl::test::AllocCounter::Count();
  for (auto _ : state) {
    tl::LetterStrokes built = tl::LoadLetterStrokes(glyph, 0, "STANDARD_RULE", font->m_source);
    benchmark::DoNotOptimize(built.strokes.data());
  }
  state.counters["allocs/op"] = benchmark::Counter(double(tl::test::AllocCounter::Count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildOneGlyphsStrokes)->Unit(benchmark::kMicrosecond);

}  // namespace
