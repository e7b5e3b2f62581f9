#pragma once

#include <cstddef>

namespace tl::bench {

// Heap allocations so far in this process; the benchmark binary replaces operator new to count.
std::size_t AllocationCount();

}  // namespace tl::bench
