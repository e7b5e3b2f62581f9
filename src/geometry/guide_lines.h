#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "geometry/curve.h"
#include "geometry/svg.h"

namespace tl {

// Guide lines lie behind the glyph's strokes.
inline constexpr float kGuideLineZ = 0.75f;

// The line type of a guide-line definition for the guide-line name `guideName`: 0 when the id
// equals the name, the rest of the id parsed as an integer when it begins with the name; none
// when it does not begin with the name or the rest is not an integer (the definition is
// ignored). The type may be negative; the caller picks its line kind.
std::optional<int> GuideLineType(std::string_view id, std::string_view guideName);

// One line per path of a guide-line definition. A path is a move token (its content ignored),
// x0, y0, then a command: "H"/"h" (operands ignored) spans X -20..20 at the height of y0,
// pushed outwards by half of `firstLayerWeight` when it lies more than 1 unit from the mid
// line; "L x y" runs to (x, y); "V y" to (x0, y); anything else is a line of zero length at
// (x0, y0). All at z = kGuideLineZ, `zOffset` added to y. A path too short or with numbers
// that do not parse is logged with `source`, the id and the path, and skipped.
std::vector<Line> BuildGuideLines(const GlyphDef& guides, float zOffset, float firstLayerWeight,
                                  std::string_view source = "");

}  // namespace tl
