#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/stroke_path.h"

namespace tl {

// The strokes of a glyph as JSON, for tools and inspection:
//   {"id": "A_41", "strokes": [[{"kind": "Line", "points": [[x, y, z], [x, y, z]]}, ...], ...]}
// one array of segments per stroke in writing order; points are the control points in order,
// in glyph units, each number the shortest text that reads back as the same float.
std::string StrokesToJson(std::string_view id,
                          const std::vector<std::unique_ptr<StrokePath>>& strokes);

}  // namespace tl
