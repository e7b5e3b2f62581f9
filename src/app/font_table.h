#pragma once

#include <memory>
#include <string_view>

#include "geometry/svg.h"

namespace tl {

// A font's companion table ("Localization/" + font name) gives each glyph's stroke order per
// letter-formation name. Line 0 is the header; the first column headed "LIST_LAYER" holds
// glyph ids and every column right of it is a formation name. For every definition with a
// line's id, each column that the line and the header both reach becomes a rule: key = the
// header cell, value = the cell trimmed and split at ";". Lines that do not reach the id
// column, and ids the font lacks, change nothing.
void ApplyFontTable(std::string_view text, std::string_view source, SVG& font);

// "Fonts/" + name from the resource store with the rules of "Localization/" + name attached.
// None when the font is missing or not well-formed (logged); a missing table is logged and
// leaves every glyph in path order.
std::shared_ptr<SVG> LoadGlyphFont(std::string_view fontName);

}  // namespace tl
