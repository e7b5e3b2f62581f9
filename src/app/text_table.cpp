/*
 * Turns comma-separated resources into lookup tables and answers queries on them. The loaders
 * fetch a text from the resource store and pass it to a reader, which splits it with ReadTextRows
 * and fills the caller's table row by row. The lookups work only on the table they are given, so
 * it has to be loaded first; before that they return their fallbacks. EscapeURL stands apart and
 * uses no table.
 */
#include "app/text_table.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

namespace {

// Caps how much of a key goes into a log message, so a line without commas cannot flood the log.
constexpr int kQuoteMax = 40;
int QuoteLength(std::string_view s) {
  return int(std::min<size_t>(s.size(), kQuoteMax));
}

bool IsSpace(char c) {
  // A fixed list rather than a locale test, so the bytes of UTF-8 letters are never trimmed as
  // white space.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::string> LoadResource(std::string_view path) {
  if (!Platform::Installed() || !Platform::Get().resources) return std::nullopt;
  return Platform::Get().resources->LoadText(path);
}

}  // namespace

std::vector<TextRow> ReadTextRows(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<TextRow> rows;
  size_t lineStart = 0;
  // The "<=" gives a text that ends in a line break one last empty row, and an empty text a single
  // row. Row index plus 1 is therefore the line number.
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = Trim(text.substr(lineStart, lineEnd - lineStart));
    TextRow& row = rows.emplace_back();
    size_t cellStart = 0;
    // Runs one past the end so that the last cell is closed too. "a,,b" gives "a", "" and "b", and
    // an empty line gives one empty cell, so each row has a front() for the readers to use.
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == ',') {
        row.emplace_back(line.substr(cellStart, i - cellStart));
        cellStart = i + 1;
      }
    }
    lineStart = lineEnd + 1;
  }
  return rows;
}

// The first cell stays even when empty, so the key can still be read; a row left with two or more
// cells is sure to end in a real value.
void DropTrailingEmptyCells(TextRow& row) {
  while (row.size() >= 2 && row.back().empty()) row.pop_back();
}

bool ReadTextTable(std::string_view text, std::string_view source, TextTable& table) {
  std::vector<TextRow> rows = ReadTextRows(text);
  for (size_t line = 0; line < rows.size(); ++line) {
    TextRow& row = rows[line];
    std::string key = std::move(row.front());
    std::vector<std::string> texts(std::make_move_iterator(row.begin() + 1),
                                   std::make_move_iterator(row.end()));
    // Tested before the insert, which makes the first row win. The first blank line is stored
    // under the empty key, and later blank lines end up here without a message.
    if (table.dictionary.count(key)) {
      // An empty trailing line is not worth a message.
      if (!key.empty() || !texts.empty()) {
        Log::Warning("%.*s:%zu: text key '%.*s' repeated; the first row is kept",
                     int(source.size()), source.data(), line + 1, QuoteLength(key), key.data());
      }
      continue;
    }
    table.dictionary.emplace(std::move(key), std::move(texts));
  }

  auto ids = table.dictionary.find("LANGUAGE_ID");
  if (ids == table.dictionary.end()) {
    Log::Error("%.*s: no LANGUAGE_ID row", int(source.size()), source.data());
    return false;
  }
  table.allLanguageIds = ids->second;
  // Stands in for a missing row, so the references below have something lasting to bind to and the
  // column count becomes 0.
  static const std::vector<std::string> kNone;
  auto inBuildRow = table.dictionary.find("LANGUAGE_IN_BUILD");
  auto namesRow = table.dictionary.find("TEXT_ID_LANGUAGE_NAME");
  const auto& inBuild = inBuildRow != table.dictionary.end() ? inBuildRow->second : kNone;
  const auto& names = namesRow != table.dictionary.end() ? namesRow->second : kNone;
  // Only columns present in all three rows can be offered: 5 ids, 5 flags and 4 names give 4. The
  // fifth id stays in allLanguageIds, so GetText still finds its texts.
  size_t columns = std::min({table.allLanguageIds.size(), inBuild.size(), names.size()});
  if (columns != table.allLanguageIds.size() || columns != inBuild.size() ||
      columns != names.size()) {
    Log::Warning(
        "%.*s: LANGUAGE_ID, LANGUAGE_IN_BUILD and TEXT_ID_LANGUAGE_NAME have %zu, %zu and %zu "
        "cells; only the first %zu columns are offered",
        int(source.size()), source.data(), table.allLanguageIds.size(), inBuild.size(),
        names.size(), columns);
  }
  for (size_t k = 0; k < columns; ++k) {
    if (!inBuild[k].empty() && inBuild[k][0] == '1') {
      // Both lists grow together, so one index gives a language's id and its name.
      table.availableLanguageIds.push_back(table.allLanguageIds[k]);
      table.availableLanguageNames.push_back(names[k]);
    }
  }
  return true;
}

bool LoadTextTable(TextTable& table) {
  constexpr std::string_view kPath = "Localization/TEXT_ALL";
  std::optional<std::string> text = LoadResource(kPath);
  if (!text) {
    Log::Error("%.*s: missing", int(kPath.size()), kPath.data());
    return false;
  }
  return ReadTextTable(*text, kPath, table);
}

std::string GetText(const TextTable& table, std::string_view key, std::string_view languageId) {
  auto row = table.dictionary.find(key);
  if (row != table.dictionary.end()) {
    auto column = std::find(table.allLanguageIds.begin(), table.allLanguageIds.end(), languageId);
    size_t index = size_t(column - table.allLanguageIds.begin());
    // A row may be shorter than the language list; a cell it lacks is shown as missing, while an
    // empty cell inside the row is returned as it is.
    if (column != table.allLanguageIds.end() && index < row->second.size()) {
      return row->second[index];
    }
  }
  std::string missing = "!!! ";
  missing.append(key);
  missing += " !!!";
  return missing;
}

// A negative index, or a table with no languages on offer, also ends at "EN".
std::string GetLanguageId(const TextTable& table, int index) {
  if (index >= 0 && size_t(index) < table.availableLanguageIds.size()) {
    return table.availableLanguageIds[size_t(index)];
  }
  return "EN";
}

void ReadDataTable(std::string_view text, std::string_view source, DataTable& table,
                   const OnRewardFont& onRewardFont) {
  for (TextRow& row : ReadTextRows(text)) {
    DropTrailingEmptyCells(row);
    if (row.size() < 2) continue;
    const std::string& key = row.front();
    // Starts after the key, so moving the values out leaves key, a reference into the same row,
    // readable for the warning below.
    auto first = std::make_move_iterator(row.begin() + 1);
    auto last = std::make_move_iterator(row.end());
    if (key == "FONT_FILE_NAMES") {
      table.availableFonts.assign(first, last);
    } else if (key == "LETTER_FORMATION_RULES") {
      // Appends, so the values of several rows with this key add up; the three option lists below
      // work the same way.
      table.letterFormationRules.insert(table.letterFormationRules.end(), first, last);
    } else if (key == "HAND_OPTIONS") {
      table.handOptions.insert(table.handOptions.end(), first, last);
    } else if (key == "HAND_OPTIONS_SUFFIXES") {
      table.handOptionsSuffixes.insert(table.handOptionsSuffixes.end(), first, last);
    } else if (key == "LINE_GUIDES_OPTIONS") {
      table.lineGuidesOptions.insert(table.lineGuidesOptions.end(), first, last);
    } else if (key == "AMIMALS_FONT_FILE_NAME") {
      table.levelRewardFontName = row[1];
      if (onRewardFont) onRewardFont(table.levelRewardFontName);
    } else if (key == "AMIMALS_GLYPHSET_PREFFIX") {
      // Values beyond the number of sets are ignored. A prefix "A_" in the first value adds "A_1"
      // to "A_4" to set 0.
      size_t sets = std::min(row.size() - 1, table.levelRewardGlyphSets.size());
      for (size_t k = 0; k < sets; ++k) {
        for (char digit : {'1', '2', '3', '4'}) {
          table.levelRewardGlyphSets[k].push_back(row[k + 1] + digit);
        }
      }
    } else {
      // On a repeated key try_emplace returns the existing slot, and the assign below then
      // replaces its values.
      auto [slot, added] = table.properties.try_emplace(key);
      if (!added) {
        Log::Warning("%.*s: data key '%.*s' repeated; the later row is kept", int(source.size()),
                     source.data(), QuoteLength(key), key.data());
      }
      slot->second.assign(first, last);
    }
  }
}

bool LoadDataTable(DataTable& table, const OnRewardFont& onRewardFont) {
  constexpr std::string_view kPath = "Localization/DATA";
  std::optional<std::string> text = LoadResource(kPath);
  if (!text) {
    Log::Error("%.*s: missing", int(kPath.size()), kPath.data());
    return false;
  }
  ReadDataTable(*text, kPath, table, onRewardFont);
  return true;
}

// The pointer leads into the table, so it is valid only as long as that row is there; null means
// no such row, so test it before use.
const std::vector<std::string>* GetProperty(const DataTable& table, std::string_view key) {
  auto row = table.properties.find(key);
  return row != table.properties.end() ? &row->second : nullptr;
}

std::string EscapeURL(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Room for the worst case, in which every byte becomes three characters.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // A plain char may be negative for bytes above 127, which would make c >> 4 index before the
    // start of kHex.
    auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += ch;
    } else if (c == ' ') {
      // Query escaping writes a space as "+"; mail clients want "%20".
      out += "%20";
    } else {
      // High half first, then low: a line break (0x0A) becomes "%0A", and the two UTF-8 bytes of
      // "é" become "%C3%A9".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace tl
