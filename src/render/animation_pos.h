#pragma once

#include <algorithm>

namespace tl {

// A position along a stroke: the index of its curve segment and that segment's parameter.
// Positions are ordered by segment, then by parameter.
struct AnimationPos {
  int n = 0;
  float t = 0;

  constexpr AnimationPos() = default;
  constexpr AnimationPos(int n_, float t_) : n(n_), t(t_) {}

  void Reset(int n_, float t_) {
    n = n_;
    t = t_;
  }
  void Clear() { Reset(0, 0); }
  // Before the first segment: its start; past the last: its end; otherwise t within 0..1.
  void CheckBounds(int minN, int maxN) {
    if (n < minN)
      Reset(minN, 0);
    else if (n > maxN)
      Reset(maxN, 1);
    else
      t = std::clamp(t, 0.0f, 1.0f);
  }

  // -1, 0 or 1.
  static constexpr int Comparison(const AnimationPos& a, const AnimationPos& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    if (a.t != b.t) return a.t < b.t ? -1 : 1;
    return 0;
  }
  friend constexpr bool operator==(const AnimationPos& a, const AnimationPos& b) {
    return Comparison(a, b) == 0;
  }
  friend constexpr bool operator!=(const AnimationPos& a, const AnimationPos& b) {
    return Comparison(a, b) != 0;
  }
  friend constexpr bool operator<(const AnimationPos& a, const AnimationPos& b) {
    return Comparison(a, b) < 0;
  }
  friend constexpr bool operator>(const AnimationPos& a, const AnimationPos& b) {
    return Comparison(a, b) > 0;
  }
  friend constexpr bool operator<=(const AnimationPos& a, const AnimationPos& b) {
    return Comparison(a, b) <= 0;
  }
  friend constexpr bool operator>=(const AnimationPos& a, const AnimationPos& b) {
    return Comparison(a, b) >= 0;
  }
};

}  // namespace tl
