#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// The glyph sets of the built-in exercise types and the audio name of each glyph.
struct GlyphLists {
  // ABC (upper case), abc (lower case), num (digits), sign (signs).
  std::array<std::vector<std::string>, 4> glyphSets;
  // Glyph id -> audio name (the clip name under "Audio/<language>/<track>/").
  std::map<std::string, std::string, std::less<>> audioGlyphs;
};

// The three list files: "ABC" (cell 1 upper-case id, cell 3 lower-case id; both share the
// audio name taken from cell 1 between its first and any second "_"), "123" (cell 1 digit id)
// and "SIGNS" (cell 1 sign id); a digit's or sign's audio name is its id without the first two
// characters, the character code. Line 0 is a header; cell 0 is never read.
enum class GlyphListKind { ABC = 0, Digits = 1, Signs = 2 };

// The list's resource name without folder or language: "ABC", "123", "SIGNS".
std::string_view GlyphListName(GlyphListKind kind);

// Adds the lines of one list file to `lists`. Lines with too few cells are skipped; a glyph id
// that already has an audio name keeps it (logged).
void ReadGlyphList(GlyphListKind kind, std::string_view text, std::string_view source,
                   GlyphLists& lists);

// Reads the three lists, each as "Localization/<name>_<languageId>", else
// "Localization/<name>"; a list found under neither name is skipped.
GlyphLists LoadGlyphLists(std::string_view languageId);

}  // namespace tl
