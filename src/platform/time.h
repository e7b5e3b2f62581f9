#pragma once

#include <cstdint>

#include "platform/date_time.h"

namespace tl {

// The frame clock, advanced by the engine once per frame; every countdown and every "now" of
// the system reads it.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 0.3333f;

  static float deltaTime() { return s_deltaTime; }
  static float fixedDeltaTime() { return s_fixedDeltaTime; }
  static float time() { return float(s_time); }
  static double timeAsDouble() { return s_time; }
  static int frameCount() { return s_frameCount; }
  // Local date and time; tests may pin it.
  static DateTime Now();

  // Engine and test use only.
  static void Advance(float dt);
  static void EndFrame() { ++s_frameCount; }
  static void Reset();
  static void SetFixedDeltaTime(float dt) { s_fixedDeltaTime = dt; }
  static void SetFrameCount(int frame) { s_frameCount = frame; }
  // When set, Now() returns this instead of the system clock.
  static void PinNow(DateTime now);
  static void UnpinNow() { s_pinned = false; }

 private:
  static inline float s_deltaTime = 0;
  static inline float s_fixedDeltaTime = kFixedDeltaTime;
  static inline double s_time = 0;
  static inline int s_frameCount = 0;
  static inline bool s_pinned = false;
  static inline DateTime s_pinnedNow;
};

}  // namespace tl
