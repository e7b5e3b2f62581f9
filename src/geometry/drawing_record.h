#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace tl {

// One sample of the child's tracing of a stroke.
struct DrawingRecord {
  float time = 0;        // the glyph's drawing time when the sample was taken, seconds
  Vec3 point;            // glyph-local units
  float distToPrev = 0;  // from the previous sample of the stroke; 0 at a touch start
  float distance = 0;    // signed distance from the stroke's path; the sign tells the side
  float angle = 0;       // z of cross(normalised motion, stroke tangent)
  float outside = 0;     // |distance| relative to the allowed distance, capped at 1

  // A sample whose `outside` = min(|dist / maxDist|, 1).
  static DrawingRecord Make(float time, float distToPrev, float dist, float angle, float maxDist,
                            Vec3 position) {
    DrawingRecord record;
    record.time = time;
    record.point = position;
    record.distToPrev = distToPrev;
    record.distance = dist;
    record.angle = angle;
    // A zero allowance makes every deviation fully outside (and 0/0 must not become NaN).
    float ratio = maxDist != 0 ? std::fabs(dist / maxDist) : (dist != 0 ? 1.0f : 0.0f);
    record.outside = std::min(ratio, 1.0f);
    return record;
  }
};

}  // namespace tl
