#pragma once

#include "platform/math.h"

namespace tl {

// The constant-speed law both target animators share.
struct StepTowards {
  // Closer than this squared distance in x and y counts as arrived (0.001 units).
  static constexpr float kArrivedSqr = 0.000001f;

  static bool Arrived(Vec3 position, Vec3 goal) {
    return (goal.xy() - position.xy()).sqrMagnitude() <= kArrivedSqr;
  }
  // The position moved in x and y towards the goal by at most step units, never past it; z is
  // kept. A negative step moves nothing (it would push the node away for ever).
  static Vec3 Move(Vec3 position, Vec3 goal, float step);
};

}  // namespace tl
