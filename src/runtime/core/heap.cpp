#include "runtime/core/heap.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt::Heap {

void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // Setting the threshold at all turns off its growth.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace rt::Heap
