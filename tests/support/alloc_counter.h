#pragma once

#include <cstddef>

namespace tl::test {

// Heap allocations counted by the replaced global operator new of this binary. Only binaries
// that link alloc_counter.cpp replace it: the tests built from *_alloc_test.cpp and the
// benchmarks.
struct AllocCounter {
  // Allocations in this process so far.
  static std::size_t Count();
  // A measured stretch: End gives the allocations since Begin, so the test framework's own
  // bookkeeping around the stretch is not counted.
  static void Begin();
  static std::size_t End();
};

}  // namespace tl::test
