// Glyph fonts come from outside: reading one, building every glyph's strokes and guide lines
// and walking the segments must never crash, whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "geometry/guide_lines.h"
#include "geometry/letter_strokes.h"
#include "geometry/svg.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tl;
  static const bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<SVG> font = SVG::Parse(text, "fuzz.svg");
  if (!font) return 0;
  for (GlyphDef& glyph : font->m_glyphs) {
    // The first path's tokens double as a formation rule, so odd rules meet odd glyphs.
    if (!glyph.m_paths.empty()) glyph.m_rules["RULE"] = glyph.m_paths.front();
    for (const char* rule : {"", "RULE"}) {
      LetterStrokes strokes = LoadLetterStrokes(glyph, 0.5f, rule, font->m_source);
      for (auto& stroke : strokes.strokes) {
        stroke->GetStartDir();
        stroke->GetEndPos();
        stroke->IsPoint();
        for (const auto& curve : stroke->curves()) {
          for (float t : {0.0f, 0.5f, 1.0f}) curve->GetNormalSafe(t, 0.01f);
        }
        stroke->Reverse();
        stroke->AddToBounds(strokes.bounds);
      }
    }
    GuideLineType(glyph.m_id, "GUIDE_LAYER");
    BuildGuideLines(glyph, 0, 0.5f, font->m_source);
  }
  return 0;
}
