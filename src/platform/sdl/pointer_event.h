#pragma once

#include <cstdint>

#include "platform/input.h"

namespace tl {

// One pointer or key event in the window's own terms: the mouse in window coordinates from the
// top left, a finger as a share (0..1) of the window from the top left.
struct PointerEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, KeyUp };
  Kind kind = Kind::MouseMove;
  float x = 0, y = 0;
  int64_t finger = 0;
  Key key = Key::Escape;
};

}  // namespace tl
