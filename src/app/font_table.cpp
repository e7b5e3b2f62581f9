/*
 * Loads a glyph font and attaches the stroke orders from its companion table. LoadGlyphFont needs
 * the font first, then looks for the table text and passes both to ApplyFontTable, which changes
 * the font in place. A missing font ends the load, while a missing table or id column still yields
 * a usable font without added rules.
 */
#include "app/font_table.h"

#include <string>

#include "app/text_table.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Only the outer ends of the cell are trimmed: " a; b " becomes "a" and " b". Empty entries are
// kept, so "a;" gives "a" and "", and a blank cell gives one empty entry.
std::vector<std::string> SplitRule(std::string_view cell) {
  while (!cell.empty() && IsSpace(cell.front())) cell.remove_prefix(1);
  while (!cell.empty() && IsSpace(cell.back())) cell.remove_suffix(1);
  std::vector<std::string> entries;
  size_t start = 0;
  // The index runs one past the last character so that the final entry, which has no ";" after it,
  // is stored too.
  for (size_t i = 0; i <= cell.size(); ++i) {
    if (i == cell.size() || cell[i] == ';') {
      entries.emplace_back(cell.substr(start, i - start));
      start = i + 1;
    }
  }
  return entries;
}

}  // namespace

void ApplyFontTable(std::string_view text, std::string_view source, SVG& font) {
  std::vector<TextRow> rows = ReadTextRows(text);
  const TextRow& header = rows.front();
  size_t idColumn = 0;
  while (idColumn < header.size() && header[idColumn] != "LIST_LAYER") ++idColumn;
  if (idColumn == header.size()) {
    Log::Error("%.*s: no LIST_LAYER column in the header; no formation rules", int(source.size()),
               source.data());
    return;
  }
  for (size_t line = 1; line < rows.size(); ++line) {
    const TextRow& row = rows[line];
    if (row.size() <= idColumn) continue;
    const std::string& id = row[idColumn];
    size_t columns = std::min(row.size(), header.size());
    // The loop goes on after a match because several definitions may share an id. Assigning
    // replaces a rule of the same name, so a later line for that id wins.
    for (GlyphDef& def : font.m_glyphs) {
      if (def.m_id != id) continue;
      for (size_t c = idColumn + 1; c < columns; ++c) def.m_rules[header[c]] = SplitRule(row[c]);
    }
  }
}

std::shared_ptr<SVG> LoadGlyphFont(std::string_view fontName) {
  std::string fontPath = "Fonts/" + std::string(fontName);
  std::shared_ptr<SVG> font = SVG::Load(fontPath);
  if (!font) {
    Log::Error("%s: no glyph font", fontPath.c_str());
    return nullptr;
  }
  std::string tablePath = "Localization/" + std::string(fontName);
  std::optional<std::string> table;
  if (Platform::Installed() && Platform::Get().resources) {
    table = Platform::Get().resources->LoadText(tablePath);
  }
  if (!table) {
    Log::Warning("%s: missing; the glyphs of %s keep their path order", tablePath.c_str(),
                 fontPath.c_str());
    return font;
  }
  ApplyFontTable(*table, tablePath, *font);
  return font;
}

}  // namespace tl
