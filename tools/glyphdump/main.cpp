// glyphdump FONT.svg GLYPH_ID [--table COMPANION.csv --rule NAME] [--zoffset V]
//
// Prints the strokes of one glyph as the glyph object builds them (after the formation rule
// when one is given) as JSON, in glyph units:
//   {"id": "A_41", "strokes": [[{"kind": "Line", "points": [[x, y, z], [x, y, z]]}, ...], ...]}
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/font_table.h"
#include "geometry/invariant_number.h"
#include "geometry/letter_strokes.h"
#include "geometry/stroke_json.h"
#include "geometry/svg.h"
#include "platform/log.h"
#include "platform/resource_store.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: glyphdump FONT.svg GLYPH_ID [--table COMPANION.csv --rule NAME] "
               "[--zoffset V]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tl;
  std::string fontPath, glyphId, tablePath, rule;
  float zOffset = 0;
  bool haveRule = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--table" && hasValue) {
      tablePath = argv[++i];
    } else if (arg == "--rule" && hasValue) {
      rule = argv[++i];
      haveRule = true;
    } else if (arg == "--zoffset" && hasValue) {
      if (!ParseInvariantFloat(argv[++i], zOffset)) {
        std::fprintf(stderr, "glyphdump: --zoffset needs a number, got '%s'\n", argv[i]);
        return 2;
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "glyphdump: unknown or incomplete option '%s'\n", argv[i]);
      return Usage();
    } else if (fontPath.empty()) {
      fontPath = arg;
    } else if (glyphId.empty()) {
      glyphId = arg;
    } else {
      return Usage();
    }
  }
  if (fontPath.empty() || glyphId.empty()) return Usage();
  if (haveRule != !tablePath.empty()) {
    std::fprintf(stderr, "glyphdump: --table and --rule go together\n");
    return 2;
  }

  std::optional<std::string> fontText = ReadFileText(fontPath);
  if (!fontText) {
    std::fprintf(stderr, "glyphdump: cannot read font '%s'\n", fontPath.c_str());
    return 1;
  }
  // Problems inside the font are reported through the log (on stderr); count them so a glyph
  // that was left out is not reported as merely missing.
  int errors = 0;
  int handle = Log::Subscribe([&](std::string_view, std::string_view, LogType type) {
    if (type == LogType::Error) ++errors;
  });
  std::shared_ptr<SVG> font = SVG::Parse(*fontText, fontPath);
  if (!font) {
    std::fprintf(stderr, "glyphdump: '%s' is not a well-formed font\n", fontPath.c_str());
    return 1;
  }
  if (!tablePath.empty()) {
    std::optional<std::string> tableText = ReadFileText(tablePath);
    if (!tableText) {
      std::fprintf(stderr, "glyphdump: cannot read table '%s'\n", tablePath.c_str());
      return 1;
    }
    ApplyFontTable(*tableText, tablePath, *font);
  }
  const GlyphDef* glyph = font->FindGlyph(glyphId);
  if (!glyph) {
    std::fprintf(stderr, "glyphdump: no glyph '%s' in '%s'%s\n", glyphId.c_str(), fontPath.c_str(),
                 errors ? " (the font has malformed groups, see above)" : "");
    return 1;
  }
  LetterStrokes strokes = LoadLetterStrokes(*glyph, zOffset, rule, fontPath);
  Log::Unsubscribe(handle);
  if (!strokes.ok) {
    std::fprintf(stderr, "glyphdump: glyph '%s' in '%s' is malformed\n", glyphId.c_str(),
                 fontPath.c_str());
    return 1;
  }

  std::string out = StrokesToJson(glyph->m_id, strokes.strokes) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
