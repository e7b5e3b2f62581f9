/*
 * Builds the built-in glyph sets and the map from glyph id to audio name out of three text tables.
 * LoadGlyphLists picks the file for each list, and ReadGlyphList appends its rows to one shared
 * GlyphLists, with AddAudioName guarding the map. Because all three lists fill the same map, their
 * order matters: an id met in an earlier list keeps the name it got there.
 */
#include "app/glyph_lists.h"

#include <algorithm>
#include <optional>

#include "app/text_table.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

namespace {

constexpr int kQuoteMax = 40;
// The minimum is taken as size_t before narrowing, so the result always fits the int precision
// that "%.*s" expects.
int QuoteLength(std::string_view s) {
  return int(std::min<size_t>(s.size(), kQuoteMax));
}

// The text between the first "_" and any second one; the whole id when it has none.
std::string LetterAudioName(const std::string& id) {
  // For "A_a_2" the marks are at 1 and 3, so the one character from position 2 is returned: "a".
  size_t first = id.find('_');
  if (first == std::string::npos) return id;
  size_t second = id.find('_', first + 1);
  return id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void AddAudioName(GlyphLists& lists, const std::string& id, std::string name,
                  std::string_view source, size_t line) {
  // try_emplace leaves an existing entry untouched and reports false, which is what triggers the
  // warning. The printed line number is one higher than the index because rows count from 0.
  if (!lists.audioGlyphs.try_emplace(id, std::move(name)).second) {
    Log::Warning("%.*s:%zu: glyph '%.*s' listed twice; its first audio name is kept",
                 int(source.size()), source.data(), line + 1, QuoteLength(id), id.data());
  }
}

}  // namespace

std::string_view GlyphListName(GlyphListKind kind) {
  switch (kind) {
    case GlyphListKind::ABC:
      return "ABC";
    case GlyphListKind::Digits:
      return "123";
    case GlyphListKind::Signs:
      return "SIGNS";
  }
  return "";
}

void ReadGlyphList(GlyphListKind kind, std::string_view text, std::string_view source,
                   GlyphLists& lists) {
  std::vector<TextRow> rows = ReadTextRows(text);
  for (size_t line = 1; line < rows.size(); ++line) {
    const TextRow& row = rows[line];
    switch (kind) {
      case GlyphListKind::ABC: {
        // Cell 3 is read below, hence four cells. The break leaves only the switch, so reading
        // goes on with the next row.
        if (row.size() < 4) break;
        std::string audio = LetterAudioName(row[1]);
        lists.glyphSets[0].push_back(row[1]);
        lists.glyphSets[1].push_back(row[3]);
        AddAudioName(lists, row[1], audio, source, line);
        AddAudioName(lists, row[3], audio, source, line);
        break;
      }
      case GlyphListKind::Digits:
      case GlyphListKind::Signs:
        if (row.size() < 2) break;
        // The id joins its set before the audio name is checked, so a glyph without a name, or one
        // listed twice, still appears in the set.
        lists.glyphSets[kind == GlyphListKind::Digits ? 2 : 3].push_back(row[1]);
        // The id is the character, "_" and its character code; the code names the clip.
        if (row[1].size() >= 2) {
          // "7_55" gives the audio name "55".
          AddAudioName(lists, row[1], row[1].substr(2), source, line);
        } else {
          Log::Warning("%.*s:%zu: glyph id '%.*s' has no character code; no audio name",
                       int(source.size()), source.data(), line + 1, QuoteLength(row[1]),
                       row[1].data());
        }
        break;
    }
  }
}

GlyphLists LoadGlyphLists(std::string_view languageId) {
  GlyphLists lists;
  if (!Platform::Installed() || !Platform::Get().resources) return lists;
  ResourceStore& store = *Platform::Get().resources;
  for (GlyphListKind kind : {GlyphListKind::ABC, GlyphListKind::Digits, GlyphListKind::Signs}) {
    std::string path = "Localization/" + std::string(GlyphListName(kind));
    std::string localized = path + "_" + std::string(languageId);
    // The general list is tried only when the localized one is absent; a localized file without
    // usable rows is still the one used. Afterwards path names the file that was read, so warnings
    // point at the right one.
    std::optional<std::string> text = store.LoadText(localized);
    if (text) {
      path = localized;
    } else {
      text = store.LoadText(path);
    }
    if (!text) {
      Log::Warning("%s: missing; its glyph sets stay empty", path.c_str());
      continue;
    }
    ReadGlyphList(kind, *text, path, lists);
  }
  return lists;
}

}  // namespace tl
