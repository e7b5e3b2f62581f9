#pragma once

#include "platform/math.h"

namespace tl {

// One step of a blinking label's colour cycle: the colour and how long it shows.
struct ColorKey {
  Rgba color = Rgba::white();
  float time = 1;  // seconds

  template <class V>
  void VisitFields(V& v) {
    v.config("color", color);
    v.config("time", time);
  }
};

}  // namespace tl
