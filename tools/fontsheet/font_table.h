#pragma once

#include <string_view>

#include "geometry/svg.h"

namespace fontsheet {

// Attaches the formation rules of a font's companion table to its glyph definitions: line 0
// names the columns, the first "LIST_LAYER" column holds glyph ids and every column to its
// right is a formation name whose cells list stroke numbers separated by ";". Lines are trimmed
// and split at every comma; each rule cell is trimmed before it is split.
void AttachRules(tl::SVG& font, std::string_view table);

}  // namespace fontsheet
