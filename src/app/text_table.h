#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// The comma-separated text resources (text table, data table, defaults, font tables, glyph
// lists) all read the same way: lines at every "\n", each line trimmed of surrounding white
// space (so CR-LF ends lose their "\r"), cells at every ",". No quoting, no escapes, cells are
// not trimmed one by one. A UTF-8 byte-order mark at the very start is dropped.
using TextRow = std::vector<std::string>;
std::vector<TextRow> ReadTextRows(std::string_view text);
// Removes empty cells from the end while the row has at least two cells.
void DropTrailingEmptyCells(TextRow& row);

// The localized texts ("Localization/TEXT_ALL"): one row per line, cell 0 the key, then one
// text per language column; column k belongs to allLanguageIds[k].
struct TextTable {
  std::map<std::string, std::vector<std::string>, std::less<>> dictionary;
  std::vector<std::string> allLanguageIds;  // the "LANGUAGE_ID" row
  // The columns whose "LANGUAGE_IN_BUILD" cell begins with "1", in column order, with their
  // "TEXT_ID_LANGUAGE_NAME" names.
  std::vector<std::string> availableLanguageIds;
  std::vector<std::string> availableLanguageNames;
};

// Fills `table` from the text (`source` names it in messages). Keys are unique; a repeated key
// keeps its first row and is logged. A missing or short language row is logged and the
// languages are built from the columns all three rows reach. False when there is no
// "LANGUAGE_ID" row.
bool ReadTextTable(std::string_view text, std::string_view source, TextTable& table);
// Reads "Localization/TEXT_ALL" from the resource store; false (logged) when it is missing.
bool LoadTextTable(TextTable& table);

// The text of `key` in the column of `languageId`: the cell (possibly empty) when the row
// exists and reaches the column, otherwise "!!! " + key + " !!!", so a missing text shows.
std::string GetText(const TextTable& table, std::string_view key, std::string_view languageId);
// availableLanguageIds[index], or "EN" for an index outside the list.
std::string GetLanguageId(const TextTable& table, int index);

// The option lists and font names ("Localization/DATA"): rows of a key and values, trailing
// empty cells dropped; rows without a value are ignored.
struct DataTable {
  std::vector<std::string> availableFonts;        // "FONT_FILE_NAMES" (a later row replaces)
  std::vector<std::string> letterFormationRules;  // "LETTER_FORMATION_RULES"
  std::vector<std::string> handOptions;           // "HAND_OPTIONS"
  std::vector<std::string> handOptionsSuffixes;   // "HAND_OPTIONS_SUFFIXES"
  std::vector<std::string> lineGuidesOptions;     // "LINE_GUIDES_OPTIONS"
  std::string levelRewardFontName;                // "AMIMALS_FONT_FILE_NAME", first value
  // "AMIMALS_GLYPHSET_PREFFIX": value k (at most 4) + "1".."4" into set k (ABC, abc, num, sign).
  std::array<std::vector<std::string>, 4> levelRewardGlyphSets;
  // Every other row; a repeated key keeps the later row.
  std::map<std::string, std::vector<std::string>, std::less<>> properties;
};

// Called when the reward-font row is met, so the font is loaded at that point of the read.
using OnRewardFont = std::function<void(const std::string& fontName)>;

// Adds the rows of the text to `table` in file order.
void ReadDataTable(std::string_view text, std::string_view source, DataTable& table,
                   const OnRewardFont& onRewardFont = {});
// Reads "Localization/DATA" from the resource store; false (logged) when it is missing.
bool LoadDataTable(DataTable& table, const OnRewardFont& onRewardFont = {});

// The values of a generic row, or null when there is none.
const std::vector<std::string>* GetProperty(const DataTable& table, std::string_view key);

// Escapes text for a query value: the UTF-8 bytes of everything but letters, digits and
// "-", "_", ".", "~" as "%XX" (upper-case hex), spaces as "%20". A "+" comes out as "%2B",
// never as a space.
std::string EscapeURL(std::string_view text);

}  // namespace tl
