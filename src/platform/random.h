#pragma once

#include <cstdint>

namespace tl {

// The platform's uniform generator: seeded, so scripted runs repeat exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 0x7a3c9e15u) { Seed(seed); }
  void Seed(uint64_t seed);
  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  // A float in [min, max].
  float Range(float min, float max);
  // A float in [0, 1].
  float value();

 private:
  uint64_t Next();
  uint64_t m_state[2];
};

}  // namespace tl
