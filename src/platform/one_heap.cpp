#include "platform/one_heap.h"

#include <cstdlib>  // brings in the C library's own macros, __GLIBC__ among them

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tl {

void UseOneHeap() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace tl
