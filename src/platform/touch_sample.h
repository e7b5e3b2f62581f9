#pragma once

#include "platform/math.h"

namespace tl {

// One frame of a played finger: what it does and where, in pixels from the bottom left.
struct TouchSample {
  enum class Phase { None = 0, Began = 1, Moved = 2, Ended = 3 };
  Phase phase = Phase::None;
  Vec2 position;
};

}  // namespace tl
