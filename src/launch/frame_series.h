#pragma once

#include <cstddef>
#include <vector>

namespace tl {

// Frame times of a run, in a ring so that a long run keeps its latest frames.
class FrameSeries {
 public:
  explicit FrameSeries(size_t capacity) { m_values.reserve(capacity); }
  void Add(double seconds);
  // One line: mean, median, 95th percentile and maximum in milliseconds; nothing when empty.
  void Print(const char* name) const;

 private:
  std::vector<float> m_values;  // at most the capacity reserved at construction
  size_t m_next = 0;            // where the next value goes once the ring is full
};

}  // namespace tl
