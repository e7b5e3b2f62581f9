/*
 * Produces repeatable random numbers from a 128-bit state that Seed fills and each draw advances.
 */
#include "platform/random.h"

namespace tl {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  // Each call advances seed, so the two words differ and cannot both be zero, a state the
  // generator would never leave.
  m_state[0] = SplitMix(seed);
  m_state[1] = SplitMix(seed);
}

// xorshift128+
uint64_t Random::Next() {
  uint64_t s1 = m_state[0];
  const uint64_t s0 = m_state[1];
  m_state[0] = s0;
  s1 ^= s1 << 23;
  m_state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return m_state[1] + s0;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits, as max - min can overflow int.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(Next() % span));
}

float Random::value() {
  return float(Next() >> 40) / float((1ull << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

}  // namespace tl
