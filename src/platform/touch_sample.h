#pragma once

#include <string>

#include "platform/input.h"
#include "platform/math.h"

namespace tl {

// One frame of a played finger: what it does and where, in pixels from the bottom left.
struct TouchSample {
  enum class Phase { None = 0, Began = 1, Moved = 2, Ended = 3 };
  Phase phase = Phase::None;
  Vec2 position;
  // A key released in the same frame (the back key, Return).
  bool keyUp = false;
  Key key = Key::Escape;
  // Typed in the same frame (UTF-8); seen only while a text field takes input.
  std::string text{};
};

}  // namespace tl
