#pragma once

#include <cstddef>

namespace tl::test {

// Heap allocations counted by the replaced global operator new of this test binary. Only
// binaries built from *_alloc_test.cpp link the counter.
struct AllocCounter {
  static std::size_t Count();
  // Counting is switched on only inside a measured stretch, so gtest's own bookkeeping is not
  // counted.
  static void Begin();
  static std::size_t End();  // allocations since Begin
};

}  // namespace tl::test
