#pragma once

namespace tl {

// What the scoring reads of a trace: the glyph's measures so far, or at its end.
struct TraceMetrics {
  int mistakes = 0;
  float drawTime = 0;      // seconds
  float posDeviation = 0;  // mean distance from the stroke, in glyph units
  float dirDeviation = 0;  // mean turn away from the stroke's direction
};

}  // namespace tl
