/*
 * Keeps the frame clock's running total in double precision and answers the date from the system
 * unless one is pinned.
 */
#include "platform/time.h"

namespace tl {

DateTime Time::Now() {
  return s_pinned ? s_pinnedNow : DateTime::Now();
}

void Time::Advance(float dt) {
  s_deltaTime = dt;
  s_time += dt;
}

void Time::Reset() {
  s_deltaTime = 0;
  s_fixedDeltaTime = kFixedDeltaTime;
  s_time = 0;
  s_frameCount = 0;
  s_pinned = false;
}

void Time::PinNow(DateTime now) {
  s_pinned = true;
  s_pinnedNow = now;
}

}  // namespace tl
