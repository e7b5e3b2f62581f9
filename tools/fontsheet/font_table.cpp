/*
 * Parses a comma-separated table and stores its cells as named rules on the glyphs whose ids
 * match.
 */
#include "font_table.h"

#include <string>
#include <vector>

namespace fontsheet {

namespace {

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  // Text of whitespace alone has no first character to keep, and substr would throw on npos.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Keeps empty pieces: "a,,b" gives three, and empty text gives one empty string.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

}  // namespace

void AttachRules(tl::SVG& font, std::string_view table) {
  std::vector<std::string> lines = Split(table, '\n');
  if (lines.empty()) return;
  std::vector<std::string> header = Split(Trim(lines[0]), ',');
  size_t idColumn = 0;
  while (idColumn < header.size() && header[idColumn] != "LIST_LAYER") ++idColumn;
  if (idColumn == header.size()) return;
  for (size_t l = 1; l < lines.size(); ++l) {
    std::vector<std::string> cells = Split(Trim(lines[l]), ',');
    if (cells.size() <= idColumn) continue;
    for (tl::GlyphDef& def : font.m_glyphs) {
      if (def.m_id != cells[idColumn]) continue;
      // Stops at the shorter of row and header, so a missing cell leaves its rule untouched, while
      // an empty cell sets it to one empty string.
      for (size_t c = idColumn + 1; c < cells.size() && c < header.size(); ++c)
        def.m_rules[header[c]] = Split(Trim(cells[c]), ';');
    }
  }
}

}  // namespace fontsheet
