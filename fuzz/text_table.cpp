// Text tables come from outside: the text table, data table, font tables and glyph lists must
// read any text without crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/font_table.h"
#include "app/glyph_lists.h"
#include "app/text_table.h"
#include "geometry/letter_strokes.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tl;
  static const bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  TextTable texts;
  ReadTextTable(text, "TEXT_ALL", texts);
  for (const std::string& id : texts.allLanguageIds) GetText(texts, "TEXT_ID_TITLE", id);
  GetLanguageId(texts, 0);

  DataTable table;
  ReadDataTable(text, "DATA", table, [](const std::string& name) { (void)name; });
  GetProperty(table, "SUPPORT_MAIL");

  GlyphLists lists;
  for (GlyphListKind kind : {GlyphListKind::ABC, GlyphListKind::Digits, GlyphListKind::Signs}) {
    ReadGlyphList(kind, text, "LIST", lists);
  }

  // Rules from the table applied to a two-stroke glyph under every formation name it brings.
  SVG font;
  GlyphDef& glyph = font.m_glyphs.emplace_back();
  glyph.m_id = "T_54";
  glyph.m_paths = {TokenizePath("M 312 271 L 712 271"), TokenizePath("M 512 271 V 871")};
  ApplyFontTable(text, "FONT", font);
  for (const auto& [name, rule] : font.m_glyphs[0].m_rules) {
    LoadLetterStrokes(font.m_glyphs[0], 0, name, "FONT");
  }

  EscapeURL(text);
  return 0;
}
