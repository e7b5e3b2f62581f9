#pragma once

#include "platform/time.h"

namespace tl {

// A countdown on the frame clock (seconds since start).
class Timer {
 public:
  // When the period ends; 0 while stopped.
  float endTime = 0;

  void Start(float period) { endTime = Time::time() + period; }
  void Stop() { endTime = 0; }
  bool Elapsed() const { return endTime > 0 && Time::time() >= endTime; }
};

}  // namespace tl
