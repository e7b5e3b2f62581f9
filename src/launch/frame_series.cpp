/*
 * Fills the vector up to its capacity, then overwrites the oldest value first; printing sorts a
 * copy, so the ring's order survives.
 */
#include "launch/frame_series.h"

#include <algorithm>
#include <cstdio>

namespace tl {

void FrameSeries::Add(double seconds) {
  if (m_values.size() < m_values.capacity())
    m_values.push_back(float(seconds));
  else
    m_values[m_next++ % m_values.size()] = float(seconds);
}

void FrameSeries::Print(const char* name) const {
  if (m_values.empty()) return;
  std::vector<float> s = m_values;
  std::sort(s.begin(), s.end());
  double sum = 0;
  for (float v : s) sum += v;
  std::printf("  %-18s mean %.2f ms, median %.2f ms, 95%% %.2f ms, max %.2f ms\n", name,
              1000 * sum / double(s.size()), 1000 * s[s.size() / 2],
              1000 * s[std::min(s.size() - 1, s.size() * 95 / 100)], 1000 * s.back());
}

}  // namespace tl
