/*
 * Moves along the straight line to the goal, landing exactly on it once the step covers what is
 * left.
 */
#include "motion/step_towards.h"

#include <algorithm>
#include <cmath>

namespace tl {

Vec3 StepTowards::Move(Vec3 p, Vec3 goal, float step) {
  const Vec2 v = goal.xy() - p.xy();
  const float distance = std::sqrt(v.sqrMagnitude());
  step = std::max(step, 0.0f);
  // Also takes a distance of 0, which must not reach the division below.
  if (distance <= step) {
    p.x = goal.x;
    p.y = goal.y;
  } else {
    p.x += v.x / distance * step;
    p.y += v.y / distance * step;
  }
  return p;
}

}  // namespace tl
