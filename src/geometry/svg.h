#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace tl {

class StrokePath;

// One group of a glyph font: a glyph (id such as "A_41") or a set of guide lines.
struct GlyphDef {
  std::string m_id;
  // One token array per path, in document order (the "d" attribute split at spaces and commas).
  std::vector<std::vector<std::string>> m_paths;
  // Letter-formation name -> the rule's entries; empty after reading, filled from the font's
  // companion table (see app/font_table.h).
  std::map<std::string, std::vector<std::string>, std::less<>> m_rules;
};

// A glyph font: the "g" groups of an SVG document, each group's "path" children one stroke
// each, in writing order. The reader keeps the tokens; strokes are built from them by
// LoadLetterStrokes (geometry/letter_strokes.h) and guide lines by BuildGuideLines.
//
// Usage (LoadGlyphFont in app/font_table.h also attaches the formation rules):
//   std::shared_ptr<SVG> font = SVG::Load("Fonts/ZB_F");  // from the resource store
//   const GlyphDef* a = font ? font->FindGlyph("A_41") : nullptr;
//   if (a) {
//     LetterStrokes s = LoadLetterStrokes(*a, zOffset, "STANDARD_RULE", font->m_source);
//   }
class SVG {
 public:
  // The definitions in document order. Ids need not be unique; consumers take the first.
  std::vector<GlyphDef> m_glyphs;
  // Where the font was read from, for messages.
  std::string m_source;

  // Reads the text resource at `path` (without extension, e.g. "Fonts/ZB_F"). None when there
  // is no such resource or the text is not well-formed XML (logged with the parser's error).
  static std::shared_ptr<SVG> Load(std::string_view path);
  // Reads a font from its text; `source` names it in messages. A group that breaks the format
  // (no "id", a path without "d", an empty token, a command short of operands, an operand that
  // is no number, a move-to with nothing after its operands) is logged with the source, the
  // group's id, the path and the token, and left out; the rest of the font loads.
  static std::shared_ptr<SVG> Parse(std::string_view text, std::string_view source);

  // The first definition with that id, or null.
  const GlyphDef* FindGlyph(std::string_view id) const;
  GlyphDef* FindGlyph(std::string_view id);
};

// Splits path data at every space and every comma; two separators in a row give an empty token.
// (The XML reader has already turned line breaks and tabs in the attribute into spaces.)
std::vector<std::string> TokenizePath(std::string_view d);

// Font units (y down, glyphs centred on x = 512, mid line y = 571, 100.5 units per glyph unit)
// to glyph units (y up). `zOffset` is the glyph's vertical offset, added to y.
inline Vec3 FontToGlyph(float x, float y, float zOffset, float z = 0) {
  return {x * 0.0099502485f - 5.0945272f, zOffset + 5.681592f - y * 0.0099502485f, z};
}

// What is wrong with a path, for messages: the token (from 0) and a short reason.
struct PathProblem {
  size_t token = 0;
  const char* what = "";
};

// Scans a glyph path by the font grammar: M x y (followed by a Z token: a dot), L x y, H x,
// V y, C x1 y1 x2 y2 x y, all absolute; any other token is skipped. Once the stroke has a
// segment a further M does not lift the pen. Appends the segments to `stroke` when it is not
// null (otherwise only checks). Returns the number of segments, or -1 with `problem` set when
// the tokens break the format.
int ScanGlyphPath(const std::vector<std::string>& tokens, float zOffset, StrokePath* stroke,
                  PathProblem* problem);

}  // namespace tl
