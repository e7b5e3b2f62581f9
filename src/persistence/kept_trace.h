#pragma once

#include <cstdint>
#include <vector>

namespace tl {

// One sample of a kept trace: what the report needs to draw and replay it.
struct TraceSample {
  float time = 0;           // seconds of the glyph's drawing time
  float x = 0, y = 0;       // glyph-local units
  float outside = 0;        // 0 on the path .. 1 at or beyond the tolerance band's edge
  bool touchStart = false;  // the finger came down here

  friend bool operator==(const TraceSample&, const TraceSample&) = default;
};

// One finished trace of a glyph as kept for the parents' report.
struct KeptTrace {
  int stars = 0;
  float realScore = 0;  // the smallest partial score; breaks ties between equal stars
  int32_t day = 0;      // local day number (days since 0001-01-01) when it was traced
  // One sample list per stroke of the glyph, in writing order.
  std::vector<std::vector<TraceSample>> strokes;

  size_t SampleCount() const {
    size_t n = 0;
    for (const auto& s : strokes) n += s.size();
    return n;
  }
  friend bool operator==(const KeptTrace&, const KeptTrace&) = default;
};

}  // namespace tl
