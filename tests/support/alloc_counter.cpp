/*
 * Replaces the global operator new and delete so that allocations pass through one counter over
 * malloc. Begin stores the count as a mark and End subtracts it, so one stretch is measured at a
 * time.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_count{0};
// Count() when the measured stretch began.
std::atomic<std::size_t> g_mark{0};

void* Allocate(std::size_t size) {
  g_count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory below, so an empty
  // request asks for one byte.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tl::test {

std::size_t AllocCounter::Count() {
  return g_count.load(std::memory_order_relaxed);
}
void AllocCounter::Begin() {
  g_mark = Count();
}
std::size_t AllocCounter::End() {
  return Count() - g_mark.load();
}

}  // namespace tl::test
