#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/stroke_path.h"
#include "geometry/svg.h"
#include "platform/math.h"

namespace tl {

// The stroke paths of one glyph as read from its font.
struct LetterStrokes {
  // In writing order, after the letter-formation rule.
  std::vector<std::unique_ptr<StrokePath>> strokes;
  // Grown by every path's stroke (also those the rule leaves out) from the empty box at the
  // origin, so it always holds the origin.
  Aabb bounds;
  // False when a path broke the format; `strokes` is empty then and the glyph is skipped.
  bool ok = true;
};

// Builds one stroke per path of `glyph` (font grammar and coordinate mapping of ScanGlyphPath,
// `zOffset` added to every y), then applies the rule stored under `letterFormation` when the
// glyph has one and it is valid. A malformed path (one that breaks the grammar or has no
// segment) is logged with `source`, the glyph id and the path, and fails the whole glyph.
LetterStrokes LoadLetterStrokes(const GlyphDef& glyph, float zOffset,
                                std::string_view letterFormation, std::string_view source = "");

// A letter-formation rule: entries k name stroke |k| counted from 1, written backwards when k
// is negative, in writing order. Valid when it has at least one entry, every entry is an
// integer, none is 0 or beyond strokeCount, and no stroke is listed twice (each stroke exists
// once). Returns the entries of a valid rule, none otherwise.
std::optional<std::vector<int>> ParseFormationRule(const std::vector<std::string>& rule,
                                                   size_t strokeCount);

// Replaces `strokes` by the listed ones in the listed order, reversing those with a minus sign;
// strokes the rule does not list are dropped. `entries` must come from ParseFormationRule.
void ApplyFormationRule(std::vector<std::unique_ptr<StrokePath>>& strokes,
                        const std::vector<int>& entries);

}  // namespace tl
